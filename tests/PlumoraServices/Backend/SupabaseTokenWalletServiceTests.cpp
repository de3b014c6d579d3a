#include "BackendTestSupport.h"

#include "PlumoraLocalBackend/Functions/LocalRewardGrantStore.h"
#include "PlumoraServices/Backend/SupabaseTokenWalletService.h"

namespace plumora::testing {
namespace {

// The wallet read over loopback sockets: Ada's wallet holds 40 and Bo's 5 in the local backend.
class TokenWallet : public BackendTest
{
protected:
    TokenWallet() : boId(backend.addUser(QStringLiteral("bo@example.com"), QStringLiteral("another horse")))
    {
        LocalRewardGrantStore wallets(backend.local().store());
        wallets.apply(adaId, {{QStringLiteral("earned"), 40}}, clock.now());
        wallets.apply(boId, {{QStringLiteral("earned"), 5}}, clock.now());
    }

    QString boId;
};

TEST_F(TokenWallet, EachBearerReadsTheirOwnBalance)
{
    SupabaseTokenWalletService adas(signedInClient());
    EXPECT_EQ(waitForTaskResult(adas.balance()), 40);

    // Bo on a computer of his own: clients of one factory share one session.
    PlumoraSupabaseClientFactory bosComputer(configuration(), network, clock);
    auto bosClient = bosComputer.makeClient(BackendAdapter::tokenShop, std::chrono::seconds(10));
    waitForTaskResult(
        bosClient->signInWithPassword(QStringLiteral("bo@example.com"), QStringLiteral("another horse")));
    SupabaseTokenWalletService bos(bosClient);
    EXPECT_EQ(waitForTaskResult(bos.balance()), 5);
}

TEST_F(TokenWallet, NoSessionOrAnotherUsersWalletIsRefused)
{
    // Before anyone signs in: the factory's clients share one session.
    SupabaseTokenWalletService guests(makeClient());
    const std::optional<BackendError> guest = backendFailureOf(guests.balance());
    ASSERT_TRUE(guest);
    EXPECT_EQ(guest->kind(), BackendErrorKind::unauthorized);

    const std::optional<BackendError> asked = backendFailureOf(signedInClient()->invokeFunction(
        QStringLiteral("progression-wallet"), Json{{"userId", boId.toStdString()}}));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->kind(), BackendErrorKind::forbidden);
}

} // namespace
} // namespace plumora::testing
