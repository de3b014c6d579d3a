#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Shop/ShopBackendTest.h"
#include "PlumoraApp/Shop/ShopWalletLoader.h"
#include "PlumoraLocalBackend/Functions/LocalRewardGrantStore.h"
#include "TestSupport/EventLoopWait.h"

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {
namespace {

const QString kWalletPath = QStringLiteral("/functions/v1/progression-wallet");
constexpr std::chrono::seconds kWalletTimeout{10};

// The loader over the wrapped local backend, signed in as Ada, whose wallet holds 40 there; the
// shop shows 7 until a load lands. Only the quest reward bundle is on.
class WalletLoad : public ShopBackendTest
{
protected:
    WalletLoad()
    {
        LocalRewardGrantStore(backend.local().store())
            .apply(adaId, {{QStringLiteral("earned"), 40}}, clock.now());
        shop.setTokenBalance(7);
    }

    static PlumoraFeatureFlags flags(PlumoraFeatureAvailability tokenShop, PlumoraFeatureAvailability bundle)
    {
        PlumoraFeatureFlags flags;
        flags.tokenShop = tokenShop;
        flags.questRewardBundle = bundle;
        return flags;
    }
    std::size_t walletRequests() const { return backend.requestsTo(kWalletPath).size(); }
    bool loaded()
    {
        return waitUntil([&] { return !shop.walletLoading(); });
    }

    AppSettingsModel settings{
        {.defaults = *defaults,
         .featureFlags = flags(PlumoraFeatureAvailability::off, PlumoraFeatureAvailability::enabled)}};
    ShopWalletLoader loader{{.clock = clock,
                             .userState = userState,
                             .settings = settings,
                             .shop = shop,
                             .walletClient = adapterClient(kWalletTimeout, true),
                             .diagnostics = &diagnostics}};
};

TEST_F(WalletLoad, ARefreshBringsTheBackendsBalance)
{
    loader.refreshWallet(false);
    EXPECT_TRUE(shop.walletLoading());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shop.tokenBalance(), 40);
    EXPECT_EQ(walletRequests(), 1u);
}

TEST_F(WalletLoad, OnlyASignedInUserWithTheWalletShownLoadsIt)
{
    using A = PlumoraFeatureAvailability;
    struct Row
    {
        const char* name;
        A tokenShop;
        A bundle;
        bool signedIn;
        bool loads;
    };
    const Row rows[] = {
        {"the shop visibly disabled", A::visibleDisabled, A::off, true, true},
        {"the shop enabled", A::enabled, A::off, true, true},
        {"both off", A::off, A::off, true, false},
        {"the bundle only visibly disabled", A::off, A::visibleDisabled, true, false},
        {"a guest", A::enabled, A::enabled, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        settings.setFeatureFlags(flags(row.tokenShop, row.bundle));
        userState.setStateUserKey(row.signedIn ? std::optional(adaId.toUpper()) : std::nullopt);
        shop.setTokenBalance(7);
        const std::size_t before = walletRequests();

        loader.refreshWallet(true);
        EXPECT_EQ(shop.walletLoading(), row.loads);
        ASSERT_TRUE(loaded());
        EXPECT_EQ(shop.tokenBalance(), row.loads ? 40 : 7);
        EXPECT_EQ(walletRequests(), before + (row.loads ? 1 : 0));
    }
}

TEST_F(WalletLoad, ARefreshWhileOneRunsWaitsForItUnlessForced)
{
    HeldJsonReply first;
    backend.answerNextWith("POST", kWalletPath, first.reply());
    loader.refreshWallet(false);
    ASSERT_TRUE(waitUntil([&] { return walletRequests() == 1; }));

    loader.refreshWallet(false);
    EXPECT_TRUE(shop.walletLoading());
    first.give(Json{{"balance", 99}});
    ASSERT_TRUE(loaded());
    // A second load would have replaced the first, whose answer then would not count.
    EXPECT_EQ(shop.tokenBalance(), 99);
    EXPECT_EQ(walletRequests(), 1u);

    HeldJsonReply stale;
    backend.answerNextWith("POST", kWalletPath, stale.reply());
    loader.refreshWallet(false);
    ASSERT_TRUE(waitUntil([&] { return walletRequests() == 2; }));
    loader.refreshWallet(true);
    ASSERT_TRUE(loaded()) << "the forced load is answered while the first is still out";
    EXPECT_EQ(shop.tokenBalance(), 40);
    EXPECT_EQ(walletRequests(), 3u);
}

TEST_F(WalletLoad, AnAnswerForTheUserBeforeIsDropped)
{
    HeldJsonReply adas;
    backend.answerNextWith("POST", kWalletPath, adas.reply());
    loader.refreshWallet(false);
    ASSERT_TRUE(waitUntil([&] { return walletRequests() == 1; }));

    userState.setStateUserKey(QStringLiteral("BO"));
    EXPECT_FALSE(shop.walletLoading()) << "nothing loads for Bo";
    adas.give(Json{{"balance", 99}});
    ASSERT_TRUE(journaled(QStringLiteral("wallet_load_dropped")));
    EXPECT_EQ(shop.tokenBalance(), 7);
    EXPECT_FALSE(shop.walletLoading());
}

TEST_F(WalletLoad, ALoadForTheUserBeforeDoesNotHoldUpTheNextUsers)
{
    HeldJsonReply adas;
    backend.answerNextWith("POST", kWalletPath, adas.reply());
    loader.refreshWallet(false);
    ASSERT_TRUE(waitUntil([&] { return walletRequests() == 1; }));

    userState.setStateUserKey(QStringLiteral("BO"));
    backend.answerNextWith("POST", kWalletPath, ScriptedReply::json({{"balance", 12}}));
    loader.refreshWallet(false);
    EXPECT_TRUE(shop.walletLoading());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shop.tokenBalance(), 12);
    EXPECT_EQ(walletRequests(), 2u);
}

struct Fault
{
    const char* name;
    ScriptedReply reply;
    Repeat repeat = Repeat::once;
    // The reply never comes: the request fails on the client's time-out.
    bool stalls = false;
};

class WalletLoadFault : public WalletLoad, public ::testing::WithParamInterface<Fault>
{
};

TEST_P(WalletLoadFault, KeepsTheBalanceAndEndsTheLoad)
{
    backend.answerNextWith("POST", kWalletPath, GetParam().reply, GetParam().repeat);
    loader.refreshWallet(false);
    if (GetParam().stalls) {
        ASSERT_TRUE(waitUntil([&] { return walletRequests() == 1; }));
        clock.advance(kWalletTimeout + std::chrono::seconds(1));
    }
    ASSERT_TRUE(journaled(QStringLiteral("wallet_load_failed")));
    EXPECT_FALSE(shop.walletLoading());
    EXPECT_EQ(shop.tokenBalance(), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, WalletLoadFault,
    ::testing::Values(Fault{"ServerError", ScriptedReply::json({{"message", "database unavailable"}}, 500)},
                      Fault{"Refused", ScriptedReply::json({{"error", "forbidden"}}, 403)},
                      Fault{"NoBalance", ScriptedReply::json({{"balance", "plenty"}})},
                      Fault{"NotJson", ScriptedReply::text("<html>busy</html>", 200, "text/html")},
                      Fault{"DroppedConnection", ScriptedReply::dropConnection(), Repeat::always},
                      Fault{"NoAnswer", ScriptedReply::noAnswer(), Repeat::once, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
