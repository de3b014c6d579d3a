// The quest knock over the parts of the real model (Sim platform, virtual clock, in-memory
// defaults), with its own calendar pinned to one time zone and its events caught on the way to
// the error reports.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/PlumoraAppAccessGate.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraQuestKnockLibrary.h"
#include "PlumoraApp/Desktop/Chat/ChatTurnParts.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Rewards/QuestKnock/CompanionQuestKnock.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCore/Models/CompanionRuntimeState.h"
#include "PlumoraCore/Models/PlumoraCompanionCareState.h"
#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"
#include "TestSupport/FixedUserCalendar.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace plumora::testing {
namespace {

struct RecordedEvent
{
    QString category;
    QString message;
    DiagnosticsMetadata metadata;
};

class RecordingSink final : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        events.push_back({category, message, metadata.value_or(DiagnosticsMetadata{})});
    }
    std::vector<RecordedEvent> messages(const QString& message) const
    {
        std::vector<RecordedEvent> found;
        for (const RecordedEvent& event : events)
            if (event.message == message)
                found.push_back(event);
        return found;
    }
    std::vector<RecordedEvent> events;
};

class QuestKnockTest : public AppModelTestEnvironment
{
protected:
    QuestKnockTest()
    {
        // 11:00 in Berlin; the knock's local day is Berlin's.
        clock.setWallTime(QDateTime(QDate(2026, 3, 10), QTime(10, 0), Qt::UTC));
        model = std::make_unique<AppModel>(environment());
        setFeatures(PlumoraFeatureAvailability::enabled, PlumoraFeatureAvailability::enabled);
        signIn(QStringLiteral("user-a"));
        knock = makeKnock();
    }

    std::unique_ptr<CompanionQuestKnock> makeKnock()
    {
        return std::make_unique<CompanionQuestKnock>(CompanionQuestKnock::Parts{
            .clock = clock,
            .random = random,
            .defaults = *defaults,
            .settings = *model->settingsParts().settings,
            .access = *model->stateParts().access,
            .status = *model->settingsParts().status,
            .userState = *model->stateParts().userState,
            .scene = *model->companionParts().companionScene,
            .stage = *model->desktopSubsystemParts().stage->desktopStage,
            .chat = *model->companionParts().desktopChat,
            .reactions = *model->companionParts().animationParts->reactions(),
            .locomotion = *model->desktopSubsystemParts().locomotion->desktopLocomotion,
            .responses = *model->desktopSubsystemParts().responses->desktopResponses,
            .turn = *model->chatTurnParts().turn,
            .stageState = *model->desktopSubsystemParts().stage->desktopStageState,
            .calendar = calendar,
            .diagnostics = &diagnostics});
    }

    void setFeatures(PlumoraFeatureAvailability quests, PlumoraFeatureAvailability questKnock)
    {
        PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
        flags.quests = quests;
        flags.questKnock = questKnock;
        model->settingsParts().settings->setFeatureFlags(flags);
    }
    void signIn(const QString& id)
    {
        PlumoraUserProfile profile;
        profile.isAuthenticated = true;
        profile.id = id;
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(PlumoraAppAccessState::allowed());
    }
    void setCare(qint64 care)
    {
        UserStateModel& user = *model->stateParts().userState;
        user.updateCompanionCareState(user.activeProgressionCompanionID(),
                                      [care](PlumoraCompanionCareState& state) { state.care = care; });
    }
    // Marks today's daily missions done: the first `count`, or all of them.
    void completeMissions(std::optional<std::size_t> count = std::nullopt)
    {
        model->stateParts().userState->updateMissionLedgerState(
            clock.now(), zone, [count](PlumoraMissionLedgerState& ledger) {
                auto& missions = ledger.dailyMissionSet->missions;
                for (std::size_t index = 0;
                     index < missions.size() && index < count.value_or(missions.size()); ++index)
                    missions[index].completed = true;
            });
    }
    std::vector<PlumoraMissionLedgerEntry> todaysMissions()
    {
        return model->stateParts()
            .userState->resolvedMissionLedgerState(clock.now(), zone)
            .dailyMissionSet->missions;
    }
    // Moves the wall clock to a Berlin local time, keeping the timers' own clock.
    void setBerlinTime(const QDate& date, const QTime& time)
    {
        clock.setWallTime(QDateTime(date, time, zone));
    }

    std::size_t presentations() const
    {
        return sink.messages(QStringLiteral("quest_knock_presented")).size();
    }
    QString presence() const
    {
        return model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage().value_or(
            QString());
    }

    QTimeZone zone{QByteArrayLiteral("Europe/Berlin")};
    FixedUserCalendar calendar{zone};
    RecordingSink sink;
    PlumoraDiagnosticsStore diagnostics{paths, &sink};
    std::unique_ptr<AppModel> model;
    std::unique_ptr<CompanionQuestKnock> knock;
};

// --- Once per user and local day

TEST_F(QuestKnockTest, TheFirstInteractionOfTheDayInvitesToTheFirstOpenMission)
{
    // The settled ledger: the adoption is claimed already, so the first open one is featured.
    const auto missions = todaysMissions();
    const auto open = std::ranges::find_if(missions, [](const auto& mission) { return !mission.claimed; });
    ASSERT_NE(open, missions.end());

    knock->noteInteraction();

    ASSERT_EQ(knock->phase(), QuestKnockPhase::presented);
    const QuestKnock shown = *knock->presentedKnock();
    EXPECT_EQ(shown.featuredMissionID, open->id);
    EXPECT_FALSE(shown.isThankYou);
    EXPECT_FALSE(shown.line.isEmpty());
    EXPECT_EQ(presence(), shown.line);
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Bringing you today's quest"));
    EXPECT_EQ(knock->lastPresentedKnock(), shown);
    const auto events = sink.messages(QStringLiteral("quest_knock_presented"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().category, QStringLiteral("quest_knock"));
    EXPECT_EQ(events.front().metadata,
              (DiagnosticsMetadata{{QStringLiteral("is_thank_you"), QStringLiteral("false")},
                                   {QStringLiteral("mission_id"), open->id}}));
}

TEST_F(QuestKnockTest, FurtherInteractionsTheSameDayBringNoSecondKnock)
{
    knock->noteInteraction();
    knock->noteInteraction();
    clock.advance(seconds(CompanionQuestKnock::holdSeconds + 1));
    ASSERT_EQ(knock->phase(), QuestKnockPhase::doneForToday);
    knock->noteInteraction();

    EXPECT_EQ(presentations(), 1u);
    EXPECT_EQ(knock->phase(), QuestKnockPhase::doneForToday);
    EXPECT_FALSE(knock->canPresentToday());
}

TEST_F(QuestKnockTest, ARestartTheSameDayBringsNoKnock)
{
    knock->noteInteraction();
    knock.reset();

    auto restarted = makeKnock();
    EXPECT_FALSE(restarted->canPresentToday());
    restarted->noteInteraction();

    EXPECT_EQ(restarted->phase(), QuestKnockPhase::idle);
    EXPECT_EQ(presentations(), 1u);
}

TEST_F(QuestKnockTest, TheFirstInteractionAfterLocalMidnightKnocksAgain)
{
    setBerlinTime(QDate(2026, 3, 10), QTime(23, 50));
    knock->noteInteraction();
    clock.advance(seconds(CompanionQuestKnock::holdSeconds + 1));
    ASSERT_EQ(knock->phase(), QuestKnockPhase::doneForToday);

    // 23:10 in UTC is already the next day in Berlin.
    clock.setWallTime(QDateTime(QDate(2026, 3, 10), QTime(23, 10), Qt::UTC));
    knock->noteInteraction();

    EXPECT_EQ(knock->phase(), QuestKnockPhase::presented);
    EXPECT_EQ(presentations(), 2u);
}

TEST_F(QuestKnockTest, AnotherUserTheSameDayGetsTheirOwnKnock)
{
    knock->noteInteraction();
    ASSERT_EQ(knock->phase(), QuestKnockPhase::presented);

    signIn(QStringLiteral("user-b"));
    knock->noteInteraction();

    EXPECT_EQ(knock->phase(), QuestKnockPhase::presented);
    EXPECT_EQ(presentations(), 2u);
    // Back to the first user: already knocked today.
    signIn(QStringLiteral("user-a"));
    knock->noteInteraction();
    EXPECT_EQ(presentations(), 2u);
}

TEST_F(QuestKnockTest, AGuestIsNeverKnocked)
{
    model->stateParts().access->setUserProfile(PlumoraUserProfile::guest());

    EXPECT_FALSE(knock->canPresentToday());
    knock->noteInteraction();

    EXPECT_EQ(knock->phase(), QuestKnockPhase::idle);
    EXPECT_EQ(presentations(), 0u);
}

// Signed in, but the gate keeps the account out: its quests are locked, so nothing invites to
// them and the blocked notice on the status line stays.
TEST_F(QuestKnockTest, AnAccountTheGateKeepsOutIsNeverKnocked)
{
    PlumoraAppAccessGateRecord record;
    record.allowedToUseApp = false;
    model->stateParts().access->setAppAccessState(PlumoraAppAccessState::blocked(record));
    ASSERT_FALSE(model->stateParts().access->companionFeaturesUnlocked());

    EXPECT_FALSE(knock->canPresentToday());
    knock->noteInteraction();

    EXPECT_EQ(knock->phase(), QuestKnockPhase::idle);
    EXPECT_EQ(presentations(), 0u);
}

// --- What the knock says

TEST_F(QuestKnockTest, WhenEveryMissionIsDoneTheCompanionSaysThankYou)
{
    completeMissions();

    knock->noteInteraction();

    ASSERT_EQ(knock->phase(), QuestKnockPhase::presented);
    EXPECT_TRUE(knock->presentedKnock()->isThankYou);
    EXPECT_TRUE(knock->presentedKnock()->featuredMissionID.isEmpty());
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("All caught up for today"));
    const auto events = sink.messages(QStringLiteral("quest_knock_presented"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().metadata,
              (DiagnosticsMetadata{{QStringLiteral("is_thank_you"), QStringLiteral("true")}}));
}

TEST_F(QuestKnockTest, TheInvitationSkipsMissionsAlreadyDone)
{
    const auto missions = todaysMissions();
    ASSERT_GE(missions.size(), 2u);
    completeMissions(1);

    knock->noteInteraction();

    EXPECT_EQ(knock->presentedKnock()->featuredMissionID, missions[1].id);
}

// --- What keeps it away

struct GateCase
{
    const char* name;
    PlumoraFeatureAvailability quests;
    PlumoraFeatureAvailability questKnock;
    qint64 care;
    bool knocks;
};

class QuestKnockGates : public QuestKnockTest, public ::testing::WithParamInterface<GateCase>
{
};

TEST_P(QuestKnockGates, KnockOnlyWhenBothFeaturesAreOnAndCareIsHighEnough)
{
    const GateCase& row = GetParam();
    setFeatures(row.quests, row.questKnock);
    setCare(row.care);

    EXPECT_EQ(knock->canPresentToday(), row.knocks);
    knock->noteInteraction();

    EXPECT_EQ(knock->phase(), row.knocks ? QuestKnockPhase::presented : QuestKnockPhase::idle);
    EXPECT_EQ(presentations(), row.knocks ? 1u : 0u);
}

using A = PlumoraFeatureAvailability;
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestKnockGates,
    ::testing::Values(GateCase{"careAtTheThreshold", A::enabled, A::enabled, 20, true},
                      GateCase{"careJustBelow", A::enabled, A::enabled, 19, false},
                      GateCase{"questsOnlyVisible", A::visibleDisabled, A::enabled, 70, false},
                      GateCase{"knockOff", A::enabled, A::off, 70, false},
                      GateCase{"knockOnlyVisible", A::enabled, A::visibleDisabled, 70, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuestKnockTest, ASuppressedInteractionLeavesTheDayOpenForALaterOne)
{
    setCare(19);
    knock->noteInteraction();
    ASSERT_EQ(presentations(), 0u);

    setCare(40);
    knock->noteInteraction();

    EXPECT_EQ(knock->phase(), QuestKnockPhase::presented);
}

TEST_F(QuestKnockTest, AVoiceConversationKeepsTheKnockAway)
{
    struct RunningConversation final : ChatTurnRealtimeVoice
    {
        bool realtimeVoiceSessionActive() const override { return true; }
    } conversation;
    {
        // Over the model's own conversation, which is not running.
        const ChatTurnRealtimeVoiceRelay::Joined joined{*model->chatTurnParts().turnRealtimeVoice,
                                                        conversation};
        knock->noteInteraction();
    }
    ASSERT_EQ(presentations(), 0u);

    knock->noteInteraction();
    EXPECT_EQ(knock->phase(), QuestKnockPhase::presented) << "the day stays open for after the conversation";
}

TEST_F(QuestKnockTest, AnOnboardingInProgressKeepsTheKnockAwayAFinishedOneDoesNot)
{
    OnboardingSession& session = *model->onboardingParts().session;
    session.setPresentation(
        {.phase = PlumoraOnboardingPhase::preparing, .title = QStringLiteral("Preparing")});
    knock->noteInteraction();
    ASSERT_EQ(presentations(), 0u);
    session.setPresentation(
        {.phase = PlumoraOnboardingPhase::skipped, .title = QStringLiteral("Onboarding skipped")});
    knock->noteInteraction();
    EXPECT_EQ(knock->phase(), QuestKnockPhase::presented);
}

// --- Its end

TEST_F(QuestKnockTest, ItDismissesItselfAfterSixSecondsWithOneEvent)
{
    knock->noteInteraction();
    const QString line = knock->presentedKnock()->line;

    clock.advance(seconds(CompanionQuestKnock::holdSeconds - 0.5));
    EXPECT_EQ(knock->phase(), QuestKnockPhase::presented);
    clock.advance(seconds(1));

    EXPECT_EQ(knock->phase(), QuestKnockPhase::doneForToday);
    EXPECT_EQ(knock->lastPresentedKnock()->line, line);
    EXPECT_NE(presence(), line);
    const auto dismissals = sink.messages(QStringLiteral("quest_knock_dismissed"));
    ASSERT_EQ(dismissals.size(), 1u);
    EXPECT_EQ(dismissals.front().metadata,
              (DiagnosticsMetadata{{QStringLiteral("dismiss_kind"), QStringLiteral("timeout")}}));
}

TEST_F(QuestKnockTest, ATapEndsItAndTheTimeoutNeverFollows)
{
    knock->noteInteraction();
    clock.advance(seconds(2));

    knock->finishForToday(QStringLiteral("tap"));
    clock.advance(seconds(CompanionQuestKnock::holdSeconds * 2));
    knock->finishForToday(QStringLiteral("tap"));

    EXPECT_EQ(knock->phase(), QuestKnockPhase::doneForToday);
    const auto dismissals = sink.messages(QStringLiteral("quest_knock_dismissed"));
    ASSERT_EQ(dismissals.size(), 1u);
    EXPECT_EQ(dismissals.front().metadata,
              (DiagnosticsMetadata{{QStringLiteral("dismiss_kind"), QStringLiteral("tap")}}));
}

TEST_F(QuestKnockTest, FinishingWithoutAKnockWritesNothing)
{
    knock->finishForToday(QStringLiteral("tap"));

    EXPECT_EQ(knock->phase(), QuestKnockPhase::idle);
    EXPECT_TRUE(sink.messages(QStringLiteral("quest_knock_dismissed")).empty());
}

TEST_F(QuestKnockTest, ReturningToIdleCancelsThePendingDismissal)
{
    knock->noteInteraction();

    knock->returnToIdle();
    clock.advance(seconds(CompanionQuestKnock::holdSeconds + 1));

    EXPECT_EQ(knock->phase(), QuestKnockPhase::idle);
    EXPECT_TRUE(sink.messages(QStringLiteral("quest_knock_dismissed")).empty());
    // The day's stamp stays: no second knock today.
    knock->noteInteraction();
    EXPECT_EQ(presentations(), 1u);
}

// --- The developer's re-arm

TEST_F(QuestKnockTest, RearmingForgetsTodaysKnockOfTheCurrentUserOnly)
{
    knock->noteInteraction();
    signIn(QStringLiteral("user-b"));
    knock->noteInteraction();
    ASSERT_EQ(presentations(), 2u);

    knock->devRearmForToday();
    EXPECT_EQ(knock->phase(), QuestKnockPhase::idle);
    EXPECT_TRUE(knock->lastPresentedKnock().has_value());
    knock->noteInteraction();
    EXPECT_EQ(presentations(), 3u);

    signIn(QStringLiteral("user-a"));
    EXPECT_FALSE(knock->canPresentToday());
}

// --- How it shows

TEST_F(QuestKnockTest, InTheNotchItPlaysAReactionWithTheLine)
{
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    const auto sequence = model->desktopSubsystemParts().stage->desktopStage->desktopMotionSequenceID();

    knock->noteInteraction();

    EXPECT_GT(model->desktopSubsystemParts().stage->desktopStage->desktopMotionSequenceID(), sequence);
    EXPECT_EQ(presence(), knock->presentedKnock()->line);
}

TEST_F(QuestKnockTest, AHeldPoseOnTheDesktopKeepsStillAndShowsTheLine)
{
    // Without a pack the figure shows no idle clip: a held pose, which the knock leaves be.
    ASSERT_EQ(model->desktopSubsystemParts().locomotion->desktopLocomotion->desktopSettledPose(),
              DesktopSettledPose::otherPose);
    model->desktopSubsystemParts().stage->desktopStage->setDesktopActionMenuVisible(true);
    const auto sequence = model->desktopSubsystemParts().stage->desktopStage->desktopMotionSequenceID();

    knock->noteInteraction();

    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopMotionSequenceID(), sequence);
    EXPECT_FALSE(model->desktopSubsystemParts().stage->desktopStage->desktopActionMenuVisible());
    EXPECT_EQ(presence(), knock->presentedKnock()->line);
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopInteractionHoldUntil(),
              clock.now().addMSecs(qint64(CompanionQuestKnock::holdSeconds * 1000)));
}

} // namespace
} // namespace plumora::testing
