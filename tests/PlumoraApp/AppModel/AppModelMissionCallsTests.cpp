// The day's missions as the program's own operations reach them: a chat message through the real
// chat turn (naming, content detection, the dance), the quests tab, listening, a meal, a pickup,
// a voice session, and the hand-overs of the libraries below the progression. The production
// composition on the Sim platform with the generated pack chosen and the quests on.

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/Chat/CompanionChatServices.h"
#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Chat/ChatTurnParts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/Pages/Inventory/InventoryParts.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Rewards/CollectionSession.h"
#include "PlumoraApp/Rewards/RewardsParts.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/BugReportController.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Feature = PlumoraV1MissionFeature;
const QString kUserKey = QStringLiteral("ada-user");

class MissionCalls : public CompanionWiring
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.quests = PlumoraFeatureAvailability::enabled;
        configuration.featureFlags.food = PlumoraFeatureAvailability::enabled;
        CompanionWiring::SetUp();
        signIn();
        model->stateParts().userState->setStateUserKey(kUserKey);
        selectAndLoad(pebblePack());
    }

    UserStateModel& userState() { return *model->stateParts().userState; }
    ProgressionModel& progression() { return *model->progressionParts().progression; }

    // Today's journey day with these missions, each goal 1 unless given.
    void storeDay(std::vector<PlumoraMissionLedgerEntry> missions)
    {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const QDate today = clock.now().toTimeZone(zone).date();
        PlumoraMissionLedgerState ledger;
        ledger.tutorialAnchorDate = ReferenceDate(today.addDays(-2).startOfDay(zone));
        ledger.dailyMissionSet =
            PlumoraDailyMissionSetState{.startOfDay = ReferenceDate(today.startOfDay(zone)),
                                        .source = PlumoraDailyMissionSource::tutorial,
                                        .tutorialDay = 3,
                                        .missions = std::move(missions)};
        userState().setMissionLedgerStateByUserKey({{kUserKey, ledger}});
    }
    static PlumoraMissionLedgerEntry mission(const char* id, Feature feature, qint64 goal = 1)
    {
        return {.id = QString::fromLatin1(id), .feature = feature, .goalValue = goal};
    }
    PlumoraMissionLedgerEntry stored(const char* id)
    {
        const auto& missions =
            userState().missionLedgerStateByUserKey().at(kUserKey).dailyMissionSet->missions;
        return *std::ranges::find(missions, QString::fromLatin1(id), &PlumoraMissionLedgerEntry::id);
    }
    qint64 care() { return userState().companionCareState(userState().activeProgressionCompanionID()).care; }

    // Sends `message` through the chat turn as the composer's send does; the reply it starts
    // fails without a backend, which the missions do not wait for.
    void sendChat(const QString& message)
    {
        QCoro::waitFor(model->chatTurnParts().turn->submitDesktopChat(message));
    }
};

// --- The chat turn ---

TEST_F(MissionCalls, AChatMessageConfirmsTheQuestsItsTextSatisfiesAndCountsAsChat)
{
    storeDay({mission("d3-ask-day", Feature::selfConfirm), mission("d3-gratitude", Feature::selfConfirm),
              mission("d3-chat", Feature::companionTextChat, 3)});
    const qint64 careBefore = care();

    sendChat(QStringLiteral("How was your day? I\u2019m grateful for you"));

    EXPECT_TRUE(stored("d3-ask-day").claimed);
    EXPECT_TRUE(stored("d3-gratitude").claimed);
    EXPECT_EQ(stored("d3-chat").progressValue, 1);
    EXPECT_GT(care(), careBefore) << "a message is a meaningful chat";
}

TEST_F(MissionCalls, ADanceRequestDancesAndConfirmsTheDanceMission)
{
    storeDay(
        {mission("d13-dance", Feature::selfConfirm), mission("d13-chat", Feature::companionTextChat, 5)});
    // On the stage, free to dance.
    model->desktopSubsystemParts().stage->desktopStage->setDesktopCompanionProgress(0.35);
    ASSERT_FALSE(model->desktopSubsystemParts().stage->desktopStage->desktopResponseAnimationExpiresAt());

    sendChat(QStringLiteral("Can you dance for me?"));

    EXPECT_TRUE(stored("d13-dance").claimed);
    // The reply that follows takes the presence line over; the dance's hold on other reactions
    // shows it played.
    EXPECT_GT(
        model->desktopSubsystemParts().stage->desktopStage->desktopResponseAnimationExpiresAt().value_or(
            QDateTime()),
        clock.now());
}

TEST_F(MissionCalls, TheUsersNameGivenInChatIsKeptAndConfirmsTheIntroduction)
{
    storeDay(
        {mission("d1-introduce", Feature::selfConfirm), mission("d1-chat", Feature::companionTextChat, 5)});

    sendChat(QStringLiteral("my name is Robin"));

    EXPECT_EQ(model->chatParts().companionIdentity->ownerNamesByUserKey().at(kUserKey),
              QStringLiteral("Robin"));
    EXPECT_TRUE(stored("d1-introduce").claimed);
}

// --- The desktop and the panel ---

TEST_F(MissionCalls, TheQuestsTabAndListeningStartCountForTheirMissions)
{
    storeDay({mission("d2-quests-tab", Feature::questsTabVisit),
              mission("d2-wake-word", Feature::wakeWordVoice),
              mission("d2-chat", Feature::companionTextChat, 5)});

    model->menuParts().menu->setActiveMenuTab(PlumoraMenuTab::quests);
    EXPECT_TRUE(stored("d2-quests-tab").claimed);
    EXPECT_FALSE(stored("d2-wake-word").claimed);

    model->speechParts().speechCapture->noteSpeechCaptureStarted(SpeechCaptureFocusSurface::overlay);
    EXPECT_TRUE(stored("d2-wake-word").claimed);
}

TEST_F(MissionCalls, PickingTheCompanionUpCountsForThePickupMission)
{
    storeDay(
        {mission("d4-pickup", Feature::companionPickup), mission("d4-chat", Feature::companionTextChat, 5)});
    const auto metrics =
        model->desktopSubsystemParts().locomotion->desktopLocomotion->metrics().desktopStageMetrics();
    DesktopCompanionDragState press;
    press.point = QPointF(0.5 * metrics.stageSize.width(),
                          metrics.stageSize.height() - 0.5 * metrics.avatarSize.height());

    model->desktopInteractionParts().desktopInteraction->beginDesktopDrag(press, metrics.stageSize,
                                                                          metrics.avatarSize);

    ASSERT_TRUE(model->desktopSubsystemParts().stage->desktopStage->desktopIsDragging());
    EXPECT_TRUE(stored("d4-pickup").claimed);
}

TEST_F(MissionCalls, SendingTheCompanionToTheNotchCountsForTheNotchMission)
{
    storeDay(
        {mission("d4-notch", Feature::notchPlacement), mission("d4-chat", Feature::companionTextChat, 5)});
    // A top panel leaves the band the companion settles into.
    ScreenInfo screen;
    screen.name = QStringLiteral("main");
    screen.frame = QRectF(0, 0, 1600, 1000);
    screen.visibleFrame = QRectF(0, 32, 1600, 968);
    screen.isMain = true;
    static_cast<SimScreenProvider*>(platform.screens.get())->setScreens({screen});

    model->desktopSubsystemParts().placement->placement->togglePlacement();

    EXPECT_TRUE(stored("d4-notch").claimed) << model->settingsParts().status->statusMessage().toStdString();
}

TEST_F(MissionCalls, AMealRaisesCareAndCountsForTheFeedingMission)
{
    storeDay({mission("d2-feed", Feature::feeding), mission("d2-chat", Feature::companionTextChat, 5)});
    userState().updateCompanionCareState(userState().activeProgressionCompanionID(),
                                         [](PlumoraCompanionCareState& state) { state.care = 50; });

    model->settingsParts().inventoryFeeding->feedInventoryFood(PlumoraInventoryFood::fish);

    EXPECT_TRUE(stored("d2-feed").claimed);
    EXPECT_EQ(care(), 50 + 30 + 5) << "a full meal, then the claim's own care";
}

TEST_F(MissionCalls, AFinishedVoiceCaptureCountsItsSecondsForTheVoiceMission)
{
    storeDay({mission("d5-voice", Feature::voiceConversation, 60),
              mission("d5-chat", Feature::companionTextChat, 99)});
    SpeechCaptureSession& capture = *model->speechParts().speechCapture;

    capture.noteSpeechCaptureStarted(SpeechCaptureFocusSurface::overlay);
    clock.advance(std::chrono::seconds(12));
    waitForTaskResult(capture.stopSpeechCapture(false, false));

    EXPECT_EQ(stored("d5-voice").progressValue, 12);
    EXPECT_EQ(stored("d5-chat").progressValue, 12) << "on a journey day talking stands in for chatting";
}

// --- The collection ---

TEST_F(MissionCalls, ACompletedCollectionSetCountsInTheTurnAfterItsGrant)
{
    PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
    flags.accessoryParts = PlumoraFeatureAvailability::enabled;
    model->settingsParts().settings->setFeatureFlags(flags);
    storeDay({mission("d6-set", Feature::collectionSetComplete),
              mission("d6-chat", Feature::companionTextChat, 5)});

    model->rewardLedgerParts().collection->applyPartDelta(
        {.accessoryID = QStringLiteral("top_hat"), .count = 1, .completesTarget = true},
        QStringLiteral("grant-1"), std::nullopt);
    ASSERT_TRUE(model->rewardLedgerParts().collection->activeState().completedAccessoryIDs.contains(
        QStringLiteral("top_hat")));
    EXPECT_FALSE(stored("d6-set").claimed) << "not while the grant is still being applied";

    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_TRUE(stored("d6-set").claimed);
}

// --- The hand-overs of the libraries below the progression ---

TEST_F(MissionCalls, TheLibrariesBelowReportToTheProgression)
{
    ProgressionModel* expected = &progression();
    EXPECT_EQ(model->inventoryParts().wardrobe->missions(), expected);
}

TEST_F(MissionCalls, LaunchAtLoginSwitchedOnAndAStoredBugReportCountForTheirMissions)
{
    storeDay(
        {mission("d7-login", Feature::launchAtLogin), mission("d7-report", Feature::bugReportSubmission)});

    Q_EMIT model->settingsParts().settingsController->launchAtLoginSwitchedOn();
    EXPECT_TRUE(stored("d7-login").claimed);
    EXPECT_FALSE(stored("d7-report").claimed);
    Q_EMIT model->settingsParts().bugReport->bugReportSubmitted();
    EXPECT_TRUE(stored("d7-report").claimed);
}

TEST_F(MissionCalls, AChatToolThatRanWellCountsForItsMission)
{
    storeDay({mission("d4-calendar", Feature::calendarPreview)});

    Q_EMIT model->chatParts().chatServices->conversation().toolSucceeded(
        QStringLiteral("query_calendar_events"),
        MacAgentToolResult{true, "completed", "Two events.", {}, {}});
    EXPECT_TRUE(stored("d4-calendar").claimed);
}

TEST_F(MissionCalls, AMessageStoredInGlobalChatCountsForTheCommunityMission)
{
    storeDay({mission("d4-global", Feature::globalChatMessage)});

    Q_EMIT model->socialParts().communityChatController->globalChatMessageStored();
    EXPECT_TRUE(stored("d4-global").claimed);
}

} // namespace
} // namespace plumora::testing
