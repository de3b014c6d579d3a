#include "LocalFunctionsTestSupport.h"
#include "PlumoraLocalBackend/Functions/LocalRewardGrantStore.h"

namespace plumora::testing {
namespace {

class RewardWalletFunction : public LocalFunctionsTest
{
protected:
    RewardWalletFunction()
    {
        LocalRewardGrantStore wallets(backend.store());
        wallets.apply(adaId, {{QStringLiteral("earned"), 30}}, clock.now());
        wallets.apply(bobId, {{QStringLiteral("earned"), 5}}, clock.now());
    }

    LocalReply read(const LocalCaller& caller, QByteArray body = "{}")
    {
        return call(QStringLiteral("progression-wallet"), caller, std::move(body));
    }
};

TEST_F(RewardWalletFunction, EachCallerReadsTheBalanceTheirGrantsLeft)
{
    EXPECT_EQ(bodyOf(read(signedInCaller(adaId))), (Json{{"balance", 30}}));
    EXPECT_EQ(bodyOf(read(signedInCaller(bobId))), (Json{{"balance", 5}}));
    EXPECT_EQ(bodyOf(read(signedInCaller(QStringLiteral("5e0f1a2b-3c4d-4e5f-8a6b-7c8d9e0f1a2b")))),
              (Json{{"balance", 0}}))
        << "no wallet yet";
    EXPECT_EQ(bodyOf(read(signedInCaller(adaId), "")), (Json{{"balance", 30}})) << "no body at all";
    EXPECT_EQ(bodyOf(read(signedInCaller(adaId), R"({"userId":")" + adaId.toUpper().toUtf8() + R"("})")),
              (Json{{"balance", 30}}))
        << "naming oneself, in any letter case";
}

TEST_F(RewardWalletFunction, AnotherUsersWalletIsRefusedAndNothingOfItIsAnswered)
{
    struct Row
    {
        const char* name;
        LocalCaller caller;
        QByteArray body;
        int status;
    };
    const Row rows[] = {
        {"Ada naming Bob", signedInCaller(adaId), R"({"userId":")" + bobId.toUtf8() + R"("})", 403},
        {"anonymous", LocalCaller{}, "{}", 401},
        {"anonymous naming Bob", LocalCaller{}, R"({"userId":")" + bobId.toUtf8() + R"("})", 401},
        {"a body that is not an object", signedInCaller(adaId), "[1]", 400},
        {"a user id that is not text", signedInCaller(adaId), R"({"userId":7})", 400},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LocalReply reply = read(row.caller, row.body);
        EXPECT_EQ(reply.status, row.status);
        EXPECT_FALSE(bodyOf(reply).contains("balance")) << reply.body.toStdString();
    }
}

} // namespace
} // namespace plumora::testing
