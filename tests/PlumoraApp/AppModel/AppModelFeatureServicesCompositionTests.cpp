// The features' services in the production composition: the progression sync, the wallet, the
// friends service, the quests, remote flags, the reward reveal's slot, the reward ledger's dates
// and the bug report's clipboard.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/ProductionCompositionFixture.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/Pages/Quests/DailyQuestsCountdown.h"
#include "PlumoraApp/Rewards/RewardsContext.h"
#include "PlumoraApp/Settings/BugReportController.h"
#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "PlumoraPlatformKit/Pasteboard/SimPasteboard.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/SupabaseV1ProgressionSyncService.h"
#include "TestSupport/SavedEnvironment.h"
#include "TestSupport/TaskWait.h"

#include <gtest/gtest.h>

#include <optional>

namespace plumora::testing {
namespace {

// Ada signs up on the local backend and signs in over `client`, with the quests' reward bundle
// on, and earns `tokens` from a quest.
class ProductionCompositionWithWallet : public ProductionComposition
{
protected:
    void signInAdaWithEarnedTokens(BackendClient& client, int tokens)
    {
        const QString adaId =
            backend.addUser(QStringLiteral("ada@example.com"), QStringLiteral("correct horse"));
        waitForTaskResult(
            client.signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("correct horse")));
        model->stateParts().access->setUserProfile(
            {.id = adaId, .displayName = QStringLiteral("Ada"), .isAuthenticated = true});
        PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
        flags.questRewardBundle = PlumoraFeatureAvailability::enabled;
        model->settingsParts().settings->setFeatureFlags(flags);
        waitForTaskResult(client.invokeFunction(
            QStringLiteral("progression-grants"),
            Json{{"grants", {{{"idempotencyKey", "earned"}, {"tokenDelta", tokens}}}}}));
    }
};

// The reveal's slot mounts only while "rewardRevealV2" is "enabled", following the flag as it
// changes, and its view reads the rewards' own reveal session.
TEST_F(ProductionComposition, TheRewardRevealSlotFollowsItsFlagAndShowsTheRewardsReveals)
{
    const auto revealRow = [&] {
        const auto rows = model->desktopSubsystemParts().stage->overlayLayers->rows(OverlayLayerPlace::root);
        const auto row = std::find_if(rows.begin(), rows.end(), [](const OverlayLayerRegistry::Row& r) {
            return r.layer.name == QStringLiteral("rewardReveal");
        });
        return row == rows.end() ? std::optional<OverlayLayerRegistry::Row>{} : std::optional{*row};
    };
    const auto revealEnabled = [&] { return revealRow() && revealRow()->present; };
    ASSERT_TRUE(revealRow());
    EXPECT_EQ(revealRow()->layer.model, model->rewardsSubsystemParts().reveal->overlay.get());
    EXPECT_FALSE(revealEnabled()) << "off by default";
    for (const auto& [availability, enabled] : {std::pair{PlumoraFeatureAvailability::enabled, true},
                                                std::pair{PlumoraFeatureAvailability::visibleDisabled, false},
                                                std::pair{PlumoraFeatureAvailability::enabled, true},
                                                std::pair{PlumoraFeatureAvailability::off, false}}) {
        PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
        flags.rewardRevealV2 = availability;
        model->settingsParts().settings->setFeatureFlags(flags);
        EXPECT_EQ(revealEnabled(), enabled) << rawValue(availability).toStdString();
    }

    ASSERT_NE(model->rewardsSubsystemParts().reveal->overlay.get(), nullptr);
    EXPECT_EQ(model->rewardsSubsystemParts().reveal->overlay->face(), "");
    model->rewardLedgerParts().rewardReveal->present({.idempotencyKey = QStringLiteral("shown")});
    EXPECT_EQ(model->rewardsSubsystemParts().reveal->overlay->face(), "box");
}

// The one progression sync service, over the progression client with its 12-second limit.
TEST_F(ProductionComposition, TheProgressionSyncServiceUsesTheProgressionClient)
{
    const auto* sync =
        dynamic_cast<const SupabaseV1ProgressionSyncService*>(model->stateParts().progressionSync.get());
    ASSERT_NE(sync, nullptr);
    ASSERT_NE(sync->client(), nullptr);
    EXPECT_EQ(sync->client(), model->stateParts().backendClients.client(BackendAdapter::progressionSync));
    EXPECT_EQ(sync->client()->requestTimeout(), std::chrono::seconds(12));
}

// The wallet's load goes over the token shop's client, with its 10-second limit, and brings the
// local backend's balance for the signed-in user into the shop's state.
TEST_F(ProductionCompositionWithWallet, TheWalletLoadUsesTheTokenShopClient)
{
    ShopWalletLoader& loader = *model->shopParts().walletLoader;
    EXPECT_EQ(model->shopParts().walletLoader.get(), &loader);
    ASSERT_NE(loader.service(), nullptr);
    const std::shared_ptr<BackendClient> client =
        model->stateParts().backendClients.client(BackendAdapter::tokenShop);
    EXPECT_EQ(loader.service()->client(), client);
    EXPECT_EQ(client->requestTimeout(), std::chrono::seconds(10));

    signInAdaWithEarnedTokens(*client, 25);

    loader.refreshWallet(false);
    ASSERT_TRUE(waitUntil([this] { return !model->stateParts().shop->walletLoading(); }));
    EXPECT_EQ(model->stateParts().shop->tokenBalance(), 25);
}

// The friends service goes over the friends client, with its 12-second limit, and reaches the
// local backend's friends functions for the signed-in user.
TEST_F(ProductionComposition, TheFriendsServiceUsesTheFriendsClientAndReachesTheLocalBackend)
{
    SupabaseFriendsService& friends = *model->socialParts().friendsService;
    const std::shared_ptr<BackendClient> client =
        model->stateParts().backendClients.client(BackendAdapter::friends);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(friends.client(), client);
    EXPECT_EQ(client->requestTimeout(), std::chrono::seconds(12));

    backend.addUser(QStringLiteral("ada@example.com"), QStringLiteral("correct horse"));
    waitForTaskResult(
        client->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("correct horse")));
    bool listed = false;
    startTask(clock, nullptr, QStringLiteral("list friendships"), [&](TaskContext context) -> QCoro::Task<> {
        listed = (co_await friends.listFriendships(context)).empty();
    });
    ASSERT_TRUE(waitUntil([&] { return listed; }));
    EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/rpc/list_friendships")).size(), 1u);
    // The friends' channels ride on the one realtime connection the community chat opens.
    ASSERT_NE(friends.realtime(), nullptr);
    EXPECT_EQ(friends.realtime(), model->socialParts().realtimeClient);
}

// The sync part syncs through that one service, and the account's sign-in and sign-out start
// and cancel it.
TEST_F(ProductionComposition, TheProgressionSyncPartUsesTheOneServiceAndServesTheAccount)
{
    ProgressionSync& sync = *model->progressionSyncParts().sync;
    EXPECT_EQ(&sync.service(), model->stateParts().progressionSync.get());
    model->stateParts().access->setUserProfile(
        {.id = QStringLiteral("ada"), .displayName = QStringLiteral("Ada"), .isAuthenticated = true});
    AccountModel& account = *model->accountParts().account;
    Q_EMIT account.progressionSyncRequested();
    ASSERT_TRUE(waitUntil([&] { return sync.hasReconciled(QStringLiteral("ada")); }));
    Q_EMIT account.progressionSyncCancelRequested();
    EXPECT_FALSE(sync.hasReconciled(QStringLiteral("ada")));
}

// The quests card coming into view reloads the wallet: the chip shows the local backend's balance.
TEST_F(ProductionCompositionWithWallet, TheQuestsCardComingIntoViewLoadsTheWallet)
{
    const std::shared_ptr<BackendClient> client =
        model->stateParts().backendClients.client(BackendAdapter::tokenShop);
    signInAdaWithEarnedTokens(*client, 40);

    DailyQuestsCardModel& card = *model->menuPagesSubsystemParts().quests->card;
    card.cardShown();
    ASSERT_TRUE(waitUntil([&] { return model->stateParts().shop->tokenBalance() == 40; }))
        << model->stateParts().shop->tokenBalance();
    EXPECT_EQ(card.balance(), 40);
    card.cardHidden();
}

// A remote flag that switches quests or the shop off returns the menu from that page to home.
TEST_F(ProductionComposition, AFeatureSwitchedOffRemotelyLeavesItsMenuPage)
{
    // Signed in and let in: home is not locked.
    const PlumoraUserProfile ada{.id = QStringLiteral("ADA-1"), .isAuthenticated = true};
    model->stateParts().access->setUserProfile(ada);
    model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(ada, false));
    MenuRoutingModel& menu = *model->menuParts().menu;
    RemoteFeatureFlagOverrides& overrides = *model->settingsParts().remoteFeatureFlags;
    menu.forceActiveMenuTab(PlumoraMenuTab::quests);
    Q_EMIT overrides.tokenShopSwitchedOff();
    EXPECT_EQ(menu.activeMenuTab(), PlumoraMenuTab::quests) << "the shop's page is not the one shown";
    Q_EMIT overrides.questsSwitchedOff();
    EXPECT_EQ(menu.activeMenuTab(), PlumoraMenuTab::home);
    menu.forceActiveMenuTab(PlumoraMenuTab::shop);
    Q_EMIT overrides.tokenShopSwitchedOff();
    EXPECT_EQ(menu.activeMenuTab(), PlumoraMenuTab::home);
}

// The quests feature on, as a configuration that enables it gives it.
class ProductionCompositionWithQuests : public ProductionComposition
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.quests = PlumoraFeatureAvailability::enabled;
        ProductionComposition::SetUp();
    }
};

TEST_F(ProductionCompositionWithQuests, ResolvingASignedInUsersLedgerWritesDayOneOfTheJourney)
{
    model->stateParts().access->setUserProfile(
        {.id = QStringLiteral("ADA-1"), .displayName = QStringLiteral("Ada"), .isAuthenticated = true});
    model->stateParts().userState->resolvedMissionLedgerState(clock.now(), QTimeZone::utc());

    const std::optional<Json> stored = defaults->json(UserStateKeys::missionLedgerState);
    ASSERT_TRUE(stored);
    EXPECT_EQ(UserStateKeys::missionLedgerState, "plumora.missionLedgerStateByUserKey");
    ASSERT_TRUE(stored->contains("ADA-1")) << stored->dump();
    const Json& day = stored->at("ADA-1").at("dailyMissionSet");
    EXPECT_EQ(day.at("tutorialDay"), 1);
    EXPECT_EQ(day.at("missions").at(0).at("id"), "d1-adopt");
}

// The person's calendar is the system's, read at each use: the reward ledger's days and the
// quests card's countdown to midnight follow a change of time zone while the program runs.
TEST_F(ProductionComposition, TheDatedPartsFollowTheSystemsTimeZone)
{
    const SavedEnvironment savedZone({"TZ"});
    clock.setWallTime(QDateTime(QDate(2026, 3, 10), QTime(11, 30), QTimeZone::utc()));
    const RewardsContext& rewards = model->rewardLedgerParts().context;
    DailyQuestsCountdown& countdown = *model->menuPagesSubsystemParts().quests->card->countdown();
    struct Zone
    {
        const char* name;
        const char* day;
        const char* countdown;
    };
    for (const Zone zone : {Zone{"Pacific/Kiritimati", "2026-03-11", "22h 30m until reset"},
                            Zone{"Pacific/Pago_Pago", "2026-03-10", "23h 30m until reset"}}) {
        qputenv("TZ", zone.name);
        countdown.setActive(false);
        countdown.setActive(true);
        EXPECT_EQ(rewards.localDayKey(clock.now()), QString::fromLatin1(zone.day)) << zone.name;
        EXPECT_EQ(countdown.text(), QString::fromLatin1(zone.countdown)) << zone.name;
    }
}

// The bug report pastes the picture another program put on the desktop's clipboard.
TEST_F(ProductionComposition, TheBugReportPastesThePlatformClipboardsPicture)
{
    auto& pasteboard = static_cast<SimPasteboard&>(*platform.pasteboard);
    BugReportController& report = *model->settingsParts().bugReport;
    EXPECT_FALSE(report.attachFeedbackImageFromClipboard());

    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    pasteboard.setImage(picture);
    ASSERT_TRUE(report.attachFeedbackImageFromClipboard());
    const auto png = model->settingsParts().status->bugReportAttachmentData();
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(QImage::fromData(*png).size(), QSize(3, 2));
}

} // namespace
} // namespace plumora::testing
