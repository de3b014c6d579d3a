#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelSignIn.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Rewards/RewardsKeys.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"
#include "PlumoraLocalBackend/Functions/LocalRewardGrantStore.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/TestBackend.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {
namespace {

// The model as the program builds it, over the local backend, with the reward flags on: what
// the rewards do when an account arrives or leaves, the panel opens or the companion changes.
class RewardsConnections : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        adaId = backend.addUser(QString::fromLatin1(kAdaEmail), QString::fromLatin1(kAdaPassword));
        readTestPacks();
        configuration.featureFlags.emberStreak = PlumoraFeatureAvailability::enabled;
        configuration.featureFlags.questRewardBundle = PlumoraFeatureAvailability::enabled;
        configuration.featureFlags.rewardRevealV2 = PlumoraFeatureAvailability::enabled;
        BackendConfiguration backendConfiguration;
        backendConfiguration.endpoint =
            BackendEndpoint{backend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
        clients = std::make_unique<PlumoraSupabaseClientFactory>(backendConfiguration, network, clock);
    }

    void TearDown() override
    {
        if (model) {
            EXPECT_TRUE(waitUntil(
                [this] { return !model->companionParts().companionScene->companionSceneLoadPending(); },
                std::chrono::seconds(20)));
        }
    }

    void build()
    {
        AppModelEnvironment env = environment();
        env.backendClients = clients.get();
        env.chatHistorySecrets = &chatHistorySecrets;
        model = std::make_unique<AppModel>(env);
        model->companionParts().companionSelection->applyLoadedPacks({pebblePack(), zuvaPack()});
    }

    void signInThroughThePanel() { testing::signInThroughThePanel(*model, kAdaEmail, kAdaPassword); }

    QString localDayKey(int daysFromToday) const
    {
        return PlumoraMissionLedgerState::localDayKey(clock.now().addDays(daysFromToday),
                                                      QTimeZone::systemTimeZone());
    }

    RewardsParts& rewards() { return *model->rewardsSubsystemParts().rewards; }
    RewardLedgerParts& ledger() { return model->rewardLedgerParts(); }
    // The profile's id as the program writes it, which keys Ada's stored state.
    QString stateUserKey() const { return adaId.toUpper(); }
    // Signing out takes the companion off the desktop, which runs on the clock.
    bool signedOutAfterTheCompanionLeft()
    {
        return waitUntil([this] {
            clock.advance(std::chrono::milliseconds(100));
            return !model->accountParts().account->profileAuth()->pending() &&
                   !model->stateParts().access->userProfile().isAuthenticated;
        });
    }

    TestBackend backend{&clock};
    QNetworkAccessManager network;
    std::unique_ptr<PlumoraSupabaseClientFactory> clients;
    SimSecretStore chatHistorySecrets;
    std::unique_ptr<AppModel> model;
    QString adaId;
};

TEST_F(RewardsConnections, AtSignInAStoredGrantIsConfirmedAndAKeptEmberGreets)
{
    PlumoraPendingGrant grant{.idempotencyKey = localDayKey(-1) + "|mission_claim|d1-adopt",
                              .localDay = localDayKey(-1),
                              .tokenDelta = 30};
    defaults->setJson(RewardsKeys::pendingGrants,
                      Json{{stateUserKey().toStdString(), record::encode(PlumoraGrantLedgerState{{grant}})}});
    PlumoraEmberState ember;
    ember.streakCount = 4;
    ember.lastActiveLocalDay = localDayKey(-2);
    defaults->setJson(RewardsKeys::emberState, Json{{stateUserKey().toStdString(), record::encode(ember)}});
    build();

    signInThroughThePanel();

    ASSERT_TRUE(waitUntil([this] {
        const auto grants = ledger().rewardGrants->activeGrantLedgerState().grants;
        return !grants.empty() && grants.front().status == PlumoraPendingGrant::Status::confirmed;
    }));
    EXPECT_EQ(LocalRewardGrantStore(backend.local().store()).balance(adaId), 30);
    EXPECT_EQ(model->stateParts().shop->tokenBalance(), 30);
    const std::optional<Json> stored = defaults->json(RewardsKeys::pendingGrants);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at(stateUserKey().toStdString()).at("grants").at(0).at("status"), "confirmed");

    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage(),
              "I kept the ember warm while you were away.");
    EXPECT_EQ(ledger().ember->activeState().cozyDays, 0);
    EXPECT_EQ(ledger().ember->activeState().pendingWarmLine, std::nullopt) << "said once";
}

TEST_F(RewardsConnections, AnOnboardingShowingHoldsTheWarmGreetingBack)
{
    PlumoraEmberState ember;
    ember.streakCount = 4;
    ember.lastActiveLocalDay = localDayKey(-2);
    defaults->setJson(RewardsKeys::emberState, Json{{stateUserKey().toStdString(), record::encode(ember)}});
    build();
    model->onboardingParts().session->setPresentation(
        {.phase = PlumoraOnboardingPhase::preparing, .title = QStringLiteral("Preparing Pebble")});

    signInThroughThePanel();

    ASSERT_TRUE(waitUntil([this] { return model->stateParts().access->isAuthenticated(); }));
    EXPECT_NE(model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage(),
              "I kept the ember warm while you were away.");
    EXPECT_TRUE(ledger().ember->activeState().pendingWarmLine) << "kept for the next sign-in";
}

TEST_F(RewardsConnections, OpeningThePanelCountsTheDayAndSigningOutForgetsTheRuntime)
{
    build();
    signInThroughThePanel();
    model->menuParts().menu->setMenuPresented(false);
    model->menuParts().menu->setMenuPresented(true);
    EXPECT_EQ(rewards().streak->count(), 1);
    EXPECT_TRUE(rewards().streak->isTodayRecorded());

    ledger().rewardReveal->present({.idempotencyKey = "shown"});
    ASSERT_NE(ledger().rewardReveal->phase(), RewardRevealSession::Phase::idle);
    model->accountParts().account->signOutProfile();
    ASSERT_TRUE(signedOutAfterTheCompanionLeft());
    EXPECT_EQ(ledger().rewardReveal->phase(), RewardRevealSession::Phase::idle);
    EXPECT_EQ(ledger().ember->projectionUserKey(), std::nullopt);
}

TEST_F(RewardsConnections, ALaunchWithARestoredSessionCountsTheDay)
{
    const auto signedIn = clients->makeClient(BackendAdapter::profile, std::chrono::seconds(15));
    waitForTaskResult(
        signedIn->signInWithPassword(QString::fromLatin1(kAdaEmail), QString::fromLatin1(kAdaPassword)));
    build();
    model->lifecycle().bootstrap();
    ASSERT_TRUE(waitUntil([this] { return !model->lifecycle().bootstrapTask().isRunning(); }));
    EXPECT_EQ(rewards().streak->count(), 1);
}

TEST_F(RewardsConnections, BecomingActiveDrainsWhatIsPending)
{
    build();
    signInThroughThePanel();
    ledger().rewardGrants->setActiveGrantLedgerState(
        {{PlumoraPendingGrant{.idempotencyKey = "later", .localDay = localDayKey(0), .tokenDelta = 7}}});
    // As the shell's observer calls it when the program becomes active.
    model->lifecycle().drainRewardGrants();
    ASSERT_TRUE(waitUntil([this] {
        return ledger().rewardGrants->activeGrantLedgerState().grants.front().status ==
               PlumoraPendingGrant::Status::confirmed;
    }));
    EXPECT_EQ(LocalRewardGrantStore(backend.local().store()).balance(adaId), 7);
}

TEST_F(RewardsConnections, ChangingTheCompanionEndsItsReveal)
{
    build();
    ledger().rewardReveal->present({.idempotencyKey = "shown"});
    Q_EMIT model->companionLifecycleParts().companionSwap->outgoingCompanionStateCleared();
    EXPECT_EQ(ledger().rewardReveal->phase(), RewardRevealSession::Phase::idle);
}

TEST_F(RewardsConnections, TheQuestsPageShowsTheSignedInUsersDayAndFollowsItsLedgerAndCompanion)
{
    configuration.featureFlags.quests = PlumoraFeatureAvailability::enabled;
    build();
    const QuestsSurfaceModel& surface = *rewards().questsSurface;
    EXPECT_EQ(surface.presentation().daily.eyebrow, QStringLiteral("3 PER DAY")) << "a guest's locked day";
    model->companionParts().companionSelection->selectInitialPack(
        model->companionParts().companionSelection->applyLoadedPacks({pebblePack()}));
    signInThroughThePanel();
    EXPECT_EQ(surface.presentation().daily.eyebrow, QStringLiteral("TUTORIAL DAY 1"));
    EXPECT_EQ(surface.presentation().title,
              model->companionParts().desktopChat->companionName() + QStringLiteral("'s Progress"));

    QSignalSpy changed(&surface, &QuestsSurfaceModel::presentationChanged);
    model->stateParts().userState->updateMissionLedgerState(
        clock.now(), QTimeZone::systemTimeZone(), [](PlumoraMissionLedgerState& ledger) {
            ledger.dailyMissionSet->title = QStringLiteral("A day of its own");
        });
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(surface.presentation().daily.title, QStringLiteral("A day of its own"));

    const CompanionPack* pack = model->companionParts().companionScene->selectedPack();
    ASSERT_NE(pack, nullptr);
    model->chatParts().companionIdentity->setCustomCompanionName(QStringLiteral("Biscuit"), stateUserKey(),
                                                                 pack->id());
    EXPECT_EQ(surface.presentation().title, QStringLiteral("Biscuit's Progress"));
}

} // namespace
} // namespace plumora::testing
