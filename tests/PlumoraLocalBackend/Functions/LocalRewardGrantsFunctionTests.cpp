#include "LocalFunctionsTestSupport.h"
#include "PlumoraLocalBackend/Functions/LocalRewardGrantStore.h"

namespace plumora::testing {
namespace {

using RewardGrantsFunction = LocalFunctionsTest;

Json grants(std::initializer_list<std::pair<const char*, qint64>> entries)
{
    Json list = Json::array();
    for (const auto& [key, delta] : entries)
        list.push_back({{"idempotencyKey", key}, {"tokenDelta", delta}, {"event", "missionClaim"}});
    return {{"grants", list}};
}

TEST_F(RewardGrantsFunction, EachKeyCountsOnceAndASpendMustBeCovered)
{
    const LocalReply reply =
        call(QStringLiteral("progression-grants"), signedInCaller(adaId),
             grants({{"earned", 30}, {"earned", 30}, {"too-dear", -40}, {"spent", -20}}));
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    EXPECT_EQ(
        bodyOf(reply),
        (Json{{"results",
               {{{"idempotencyKey", "earned"}, {"status", "applied"}},
                {{"idempotencyKey", "earned"}, {"status", "duplicate"}},
                {{"idempotencyKey", "too-dear"}, {"status", "rejected"}, {"reason", "insufficient_tokens"}},
                {{"idempotencyKey", "spent"}, {"status", "applied"}}}},
              {"balance", 10}}));
}

TEST_F(RewardGrantsFunction, TheWalletIsTheBearersWhateverTheBodyNames)
{
    Json body = grants({{"earned", 30}});
    body["userId"] = bobId.toStdString();
    body["grants"][0]["userId"] = bobId.toStdString();
    ASSERT_EQ(call(QStringLiteral("progression-grants"), signedInCaller(adaId), body).status, 200);
    LocalRewardGrantStore wallets(backend.store());
    EXPECT_EQ(wallets.balance(adaId), 30);
    EXPECT_EQ(wallets.balance(bobId), 0);
    // Bob's own grant under the same key is his first.
    const LocalReply bobs =
        call(QStringLiteral("progression-grants"), signedInCaller(bobId), grants({{"earned", 5}}));
    EXPECT_EQ(bodyOf(bobs).at("results").at(0).at("status"), "applied");
}

TEST_F(RewardGrantsFunction, AnAnonymousCallerOrAMalformedBatchChangesNoWallet)
{
    EXPECT_EQ(call(QStringLiteral("progression-grants"), LocalCaller{}, grants({{"earned", 30}})).status,
              401);
    struct Row
    {
        const char* name;
        QByteArray body;
    };
    const Row rows[] = {
        {"not JSON", "grants"},
        {"no grants", R"({})"},
        {"a grant without a key", R"({"grants":[{"idempotencyKey":"a","tokenDelta":1},{"tokenDelta":1}]})"},
        {"an empty key", R"({"grants":[{"idempotencyKey":"","tokenDelta":1}]})"},
        {"an amount that is not a whole number", R"({"grants":[{"idempotencyKey":"a","tokenDelta":1.5}]})"},
        {"an amount past any wallet", R"({"grants":[{"idempotencyKey":"a","tokenDelta":1e300}]})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LocalReply reply = call(QStringLiteral("progression-grants"), signedInCaller(adaId), row.body);
        EXPECT_EQ(reply.status, 400);
    }
    EXPECT_EQ(LocalRewardGrantStore(backend.store()).balance(adaId), 0);
}

} // namespace
} // namespace plumora::testing
