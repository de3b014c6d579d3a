// Petting and the gaze as the hub wires them: the real model over the Sim platform with a
// scripted pointer, the generated Pebble pack and the virtual clock.

#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttentionGeometry.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttentionTracker.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPatting.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Progression/ProgressionDisplayModel.h"
#include "PlumoraApp/Rewards/QuestKnock/QuestKnockParts.h"
#include "PlumoraApp/Rewards/Subsystem/RewardsSubsystemParts.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "PlumoraServices/Backend/SupabaseInteractionService.h"
#include "TestSupport/QtPrinters.h"

#include <cmath>
#include <numbers>

namespace plumora::testing {
namespace {

class AttentionWiring : public CompanionWiring
{
protected:
    void SetUp() override
    {
        CompanionWiring::SetUp();
        signIn();
        selectAndLoad(pebblePack());
        // In the left half, with room all round for the strokes.
        stage().setDesktopCompanionProgress(0.35);
        useMetrics();
    }

    // The stage and figure sizes of the companion's screen, as the radial layer hands them in.
    void useMetrics()
    {
        const auto metrics = model->desktopSubsystemParts()
                                 .locomotion->desktopLocomotion.get()
                                 ->metrics()
                                 .desktopStageMetrics();
        stageSize = metrics.stageSize;
        avatarSize = metrics.avatarSize;
        visibleFrame = metrics.visibleFrame;
        tracker().setStageSize(stageSize);
        tracker().setAvatarSize(avatarSize);
    }

    DesktopCursorAttentionTracker& tracker()
    {
        return *model->desktopInteractionParts().cursorAttentionTracker;
    }
    DesktopStageModel& stage() const { return *model->desktopSubsystemParts().stage->desktopStage; }
    SimPointerSource& pointer() { return *dynamic_cast<SimPointerSource*>(platform.pointer.get()); }
    SimScreenProvider& screens() { return *dynamic_cast<SimScreenProvider*>(platform.screens.get()); }
    QPointF origin() const
    {
        return (*model->desktopSubsystemParts().placement->desktopOverlay)
            .currentDesktopOrigin(stageSize, avatarSize);
    }
    QPointF presenceCentre() const
    {
        return origin() + QPointF(0.5 * avatarSize.width(), 0.34 * avatarSize.height());
    }
    QPointF headLine() const
    {
        return origin() + QPointF(0.5 * avatarSize.width(),
                                  DesktopCursorAttentionGeometry::headLine(avatarSize.height()));
    }
    double ringRadius() const
    {
        const double s = std::min(avatarSize.width(), avatarSize.height());
        const double inner = std::max(0.22 * s, 28.0);
        const double outer = std::max(inner + 20, 0.92 * std::max(s, 60.0));
        return 0.5 * (inner + outer);
    }

    // The pointer at a stage point of the companion's screen, then one sample period.
    void pointAt(QPointF stagePoint)
    {
        pointer().moveTo(stagePoint + visibleFrame.topLeft());
        clock.advance(seconds(1.0 / DesktopCursorAttentionTracker::samplesPerSecond));
    }
    void run(double duration) { clock.advance(seconds(duration)); }

    // From the ring into the contact zone and once round most of the way, a step per sample.
    void circleTheHead()
    {
        const QPointF centre = presenceCentre();
        pointAt(centre + QPointF(ringRadius(), 0));
        pointAt(centre);
        for (int step = 1; step <= 8; ++step) {
            const double angle = step * 0.35;
            pointAt(centre + ringRadius() * QPointF(std::cos(angle), std::sin(angle)));
        }
    }

    QString name() const { return model->companionParts().desktopChat->companionName(); }
    QString presence() const { return stage().desktopPresenceMessage().value_or(QString()); }
    QString status() const { return model->settingsParts().status->statusMessage(); }

    QSizeF stageSize;
    QSizeF avatarSize;
    QRectF visibleFrame;
};

TEST_F(AttentionWiring, StartingToPetTellsTheDaysQuestKnock)
{
    PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
    flags.quests = PlumoraFeatureAvailability::enabled;
    flags.questKnock = PlumoraFeatureAvailability::enabled;
    model->settingsParts().settings->setFeatureFlags(flags);
    tracker().setActive(true);
    circleTheHead();

    ASSERT_EQ((*model->desktopInteractionParts().orbitalPatting).desktopPattingPhase(),
              DesktopPattingPhase::intro);
    EXPECT_EQ(model->rewardsSubsystemParts().questKnock->questKnock->phase(), QuestKnockPhase::presented);
}

TEST_F(AttentionWiring, CirclingTheHeadPetsTheCompanion)
{
    ASSERT_EQ(model->desktopSubsystemParts().locomotion->desktopLocomotion.get()->desktopSettledPose(),
              DesktopSettledPose::idling);
    tracker().setActive(true);
    circleTheHead();

    EXPECT_EQ((*model->desktopInteractionParts().orbitalPatting).desktopPattingPhase(),
              DesktopPattingPhase::intro);
    EXPECT_EQ(presence(), QStringLiteral("Mmm, that's nice."));
    EXPECT_EQ(status(), name() + QStringLiteral(" leaned into that (1/10 today)"));
    EXPECT_EQ(model->settingsParts().companionStats->dailyPets(), 1);
    EXPECT_EQ(model->companionParts().companionScene->state().petCount, 1);
    EXPECT_EQ(model->stateParts().progressionDisplay->petFloatTrigger(), 1);
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, QStringLiteral("pet"));
    EXPECT_EQ(baseClip(),
              (*model->desktopInteractionParts().orbitalPatting)
                  .pattingPhaseAnimationName(DesktopOrbitalPatting::PattingPhaseAnimation::phase1));
}

// Only the plain idle stance is petted: a companion sitting (as it does perched on a window)
// ignores the strokes, and the same strokes pet it once it stands again.
TEST_F(AttentionWiring, ASittingCompanionIsNotPettedUntilItStandsAgain)
{
    const std::optional<QString> idle = baseClip();
    NativeSpinePlayback sitting;
    sitting.tracks.push_back(
        NativeSpineTrackPlayback{0, QStringLiteral("pebble_sitting_A_phase2_loop"), true, 1, {}});
    model->companionParts().companionScene->setCompanionPlayback(sitting);
    ASSERT_EQ(model->desktopSubsystemParts().locomotion->desktopLocomotion.get()->desktopSettledPose(),
              DesktopSettledPose::seated);
    tracker().setActive(true);
    circleTheHead();
    EXPECT_EQ((*model->desktopInteractionParts().orbitalPatting).desktopPattingPhase(),
              DesktopPattingPhase::idle);
    EXPECT_EQ(model->settingsParts().companionStats->dailyPets(), 0);

    NativeSpinePlayback standing;
    standing.tracks.push_back(NativeSpineTrackPlayback{0, idle, true, 1, {}});
    model->companionParts().companionScene->setCompanionPlayback(standing);
    run(1.5);
    circleTheHead();
    EXPECT_EQ((*model->desktopInteractionParts().orbitalPatting).desktopPattingPhase(),
              DesktopPattingPhase::intro);
}

TEST_F(AttentionWiring, APetIsACareActionAndCountsForThePatMission)
{
    PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
    flags.quests = PlumoraFeatureAvailability::enabled;
    model->settingsParts().settings->setFeatureFlags(flags);
    UserStateModel& userState = *model->stateParts().userState;
    userState.setStateUserKey(QStringLiteral("ada-user"));
    const QTimeZone zone = QTimeZone::systemTimeZone();
    PlumoraMissionLedgerState ledger;
    ledger.dailyMissionSet = PlumoraDailyMissionSetState{
        .startOfDay = ReferenceDate(clock.now().toTimeZone(zone).date().startOfDay(zone)),
        .missions = {PlumoraMissionLedgerEntry{.id = QStringLiteral("pat-companion"),
                                               .feature = PlumoraV1MissionFeature::patting,
                                               .goalValue = 3}}};
    userState.setMissionLedgerStateByUserKey({{QStringLiteral("ada-user"), ledger}});
    const QString companion = userState.activeProgressionCompanionID();
    userState.updateCompanionCareState(companion, [](PlumoraCompanionCareState& state) { state.care = 50; });

    tracker().setActive(true);
    circleTheHead();

    ASSERT_EQ((*model->desktopInteractionParts().orbitalPatting).desktopPattingPhase(),
              DesktopPattingPhase::intro);
    EXPECT_EQ(userState.companionCareState(companion).care, 51);
    EXPECT_EQ(userState.missionLedgerStateByUserKey()
                  .at(QStringLiteral("ada-user"))
                  .dailyMissionSet->missions.front()
                  .progressValue,
              1);
}

TEST_F(AttentionWiring, KeepingOnStrokingSustainsAndLeavingPlaysTheOutro)
{
    tracker().setActive(true);
    circleTheHead();
    const QPointF centre = presenceCentre();
    for (int i = 0; i < 12; ++i)
        pointAt(centre + QPointF(i % 2 ? 6 : -6, 0));
    EXPECT_EQ((*model->desktopInteractionParts().orbitalPatting).desktopPattingPhase(),
              DesktopPattingPhase::sustain);
    ASSERT_TRUE(stage().desktopInteractionHoldUntil());
    EXPECT_GT(*stage().desktopInteractionHoldUntil(), clock.now());

    pointAt(centre + QPointF(3 * ringRadius(), 0));
    run(0.6);
    pointAt(centre + QPointF(3 * ringRadius(), 0));
    EXPECT_EQ((*model->desktopInteractionParts().orbitalPatting).desktopPattingPhase(),
              DesktopPattingPhase::outro);
    EXPECT_TRUE(DesktopOrbitalPatting::pettingClosingLines().contains(presence()))
        << presence().toStdString();
    EXPECT_EQ(baseClip(),
              (*model->desktopInteractionParts().orbitalPatting)
                  .pattingPhaseAnimationName(DesktopOrbitalPatting::PattingPhaseAnimation::phase4));
    run(2.5);
    EXPECT_EQ((*model->desktopInteractionParts().orbitalPatting).desktopPattingPhase(),
              DesktopPattingPhase::idle);
}

TEST_F(AttentionWiring, TheTenthPetIsTheLastAndTheNextIsDeclinedOncePerFourSeconds)
{
    SupabaseInteractionService::CompanionStats stats;
    stats.totalPets = 30;
    stats.dailyPets = 9;
    model->settingsParts().companionStats->setCompanionStats(stats);
    tracker().setActive(true);
    circleTheHead();
    EXPECT_EQ(presence(), QStringLiteral("That's the last one for today."));
    EXPECT_EQ(status(), name() + QStringLiteral(" is fully charged"));
    EXPECT_TRUE(model->settingsParts().companionStats->dailyLimitReached());

    // The pointer leaves, the outro and its cooldown pass.
    pointAt(presenceCentre() + QPointF(3 * ringRadius(), 0));
    run(0.6);
    pointAt(presenceCentre() + QPointF(3 * ringRadius(), 0));
    run(3);
    circleTheHead();
    EXPECT_TRUE(DesktopOrbitalPatting::pettingDailyLimitLines().contains(presence()))
        << presence().toStdString();
    EXPECT_EQ(status(), name() + QStringLiteral(" is fully charged for today"));
    EXPECT_EQ((*model->desktopInteractionParts().orbitalPatting).desktopPattingPhase(),
              DesktopPattingPhase::idle);

    stage().setDesktopPresenceMessage(QStringLiteral("unchanged"));
    circleTheHead();
    EXPECT_EQ(presence(), QStringLiteral("unchanged"));
    EXPECT_EQ(model->settingsParts().companionStats->dailyPets(), 10);
}

TEST_F(AttentionWiring, WithTheRadialMenuOpenTheButtonBandAboveTheFigureNeverPets)
{
    stage().setDesktopActionMenuVisible(true);
    tracker().setActive(true);
    const QPointF centre = presenceCentre();
    pointAt(centre + QPointF(ringRadius(), 0));
    pointAt(centre);
    for (int step = 1; step <= 8; ++step) {
        const double angle = -step * 0.35;
        pointAt(centre + ringRadius() * QPointF(std::cos(angle), std::sin(angle)));
    }
    EXPECT_EQ((*model->desktopInteractionParts().orbitalPatting).desktopPattingPhase(),
              DesktopPattingPhase::idle);
    EXPECT_EQ(model->settingsParts().companionStats->dailyPets(), 0);
}

TEST_F(AttentionWiring, TheDevelopersResetGivesBackTheDaysEnergyAndKeepsTheTotal)
{
    SupabaseInteractionService::CompanionStats stats;
    stats.totalPets = 30;
    stats.dailyPets = 10;
    stats.dailyLimitReached = true;
    model->settingsParts().companionStats->setCompanionStats(stats);
    (*model->desktopInteractionParts().orbitalPatting).devResetPetEnergy();
    EXPECT_EQ(model->settingsParts().companionStats->dailyPets(), 0);
    EXPECT_FALSE(model->settingsParts().companionStats->dailyLimitReached());
    EXPECT_EQ(model->settingsParts().companionStats->totalPets(), 30);
    tracker().setActive(true);
    circleTheHead();
    EXPECT_EQ((*model->desktopInteractionParts().orbitalPatting).desktopPattingPhase(),
              DesktopPattingPhase::intro);
}

TEST_F(AttentionWiring, AnotherPlaybackCancelsPettingAtOnce)
{
    tracker().setActive(true);
    circleTheHead();
    ASSERT_EQ((*model->desktopInteractionParts().orbitalPatting).desktopPattingPhase(),
              DesktopPattingPhase::intro);
    model->companionParts().companionPlayback.get()->setCompanionPlayback(std::nullopt, true);
    EXPECT_EQ((*model->desktopInteractionParts().orbitalPatting).desktopPattingPhase(),
              DesktopPattingPhase::idle);
}

TEST_F(AttentionWiring, SwitchingTheTrackerOffReleasesPetting)
{
    tracker().setActive(true);
    circleTheHead();
    tracker().setActive(false);
    EXPECT_EQ((*model->desktopInteractionParts().orbitalPatting).desktopPattingPhase(),
              DesktopPattingPhase::outro);
}

TEST_F(AttentionWiring, WithTheMenuOpenTheGazeFollowsThePointerOnceItHolds)
{
    stage().setDesktopActionMenuVisible(true);
    tracker().setActive(true);
    const QPointF right = headLine() + QPointF(avatarSize.width(), 0);
    pointAt(right);
    EXPECT_EQ(stage().desktopCursorAttentionStagedPose(), DesktopCursorAttentionPose::right);
    EXPECT_FALSE(stage().desktopCursorAttentionPose());
    pointAt(right);
    EXPECT_FALSE(stage().desktopCursorAttentionPose());
    pointAt(right);
    pointAt(right);
    EXPECT_EQ(stage().desktopCursorAttentionPose(), DesktopCursorAttentionPose::right);
    const QDateTime playedAt = clock.now();
    EXPECT_EQ(stage().desktopInteractionHoldUntil(), playedAt.addMSecs(2600));

    // The same pose holds without extending the hold.
    pointAt(right);
    pointAt(right);
    EXPECT_EQ(stage().desktopCursorAttentionPose(), DesktopCursorAttentionPose::right);
    EXPECT_EQ(stage().desktopInteractionHoldUntil(), playedAt.addMSecs(2600));

    // Above the head line it turns up after its own 0.12 s.
    const QPointF rightUp = right - QPointF(0, 0.5 * avatarSize.height());
    for (int i = 0; i < 4; ++i)
        pointAt(rightUp);
    EXPECT_EQ(stage().desktopCursorAttentionPose(), DesktopCursorAttentionPose::rightUp);
}

TEST_F(AttentionWiring, TheGazeLetsGoInsideAnExclusionAndWithTheMenuClosed)
{
    stage().setDesktopActionMenuVisible(true);
    tracker().setActive(true);
    const QPointF right = headLine() + QPointF(avatarSize.width(), 0);
    for (int i = 0; i < 4; ++i)
        pointAt(right);
    ASSERT_TRUE(stage().desktopCursorAttentionPose());
    tracker().setExclusionRects({QRectF(right - QPointF(10, 10), QSizeF(20, 20))});
    pointAt(right);
    EXPECT_FALSE(stage().desktopCursorAttentionPose());
    EXPECT_FALSE(stage().desktopCursorAttentionStagedPose());

    tracker().setExclusionRects({});
    for (int i = 0; i < 4; ++i)
        pointAt(right);
    ASSERT_TRUE(stage().desktopCursorAttentionPose());
    stage().setDesktopActionMenuVisible(false);
    pointAt(right);
    EXPECT_FALSE(stage().desktopCursorAttentionPose());
}

TEST_F(AttentionWiring, GazeAndPettingMeasureOnTheScreenTheCompanionLivesOn)
{
    auto second = SimScreenProvider::makeScreen(QStringLiteral("Sim-2"), QRectF(1440, 0, 1920, 1080),
                                                EdgeInsets{.top = 30});
    screens().upsertScreen(second);
    stage().setDesktopCurrentDisplay(QStringLiteral("Sim-2"));
    stage().setDesktopCompanionProgress(0.2);
    useMetrics();
    ASSERT_EQ(visibleFrame, second.visibleFrame);
    stage().setDesktopActionMenuVisible(true);
    tracker().setActive(true);

    const QPointF right = headLine() + QPointF(avatarSize.width(), 0);
    ASSERT_EQ(tracker().currentMouseStagePoint(), std::nullopt);
    for (int i = 0; i < 4; ++i)
        pointAt(right);
    EXPECT_EQ(stage().desktopCursorAttentionPose(), DesktopCursorAttentionPose::right);

    // The same spot of the preferred (built-in) screen is not the companion's.
    pointer().moveTo(right + QPointF(0, 24));
    EXPECT_EQ(tracker().currentMouseStagePoint(), std::nullopt);
}

// A resting pointer costs no samples once the gaze and petting have had their second; a move
// brings them back, and the open menu keeps them going.
TEST_F(AttentionWiring, SamplesFollowThePointersMovesAndRestWithIt)
{
    tracker().setActive(true);
    EXPECT_TRUE(tracker().isSampling());
    run(DesktopCursorAttentionTracker::settleSeconds + 0.1);
    EXPECT_FALSE(tracker().isSampling());

    pointAt(presenceCentre() + QPointF(3 * ringRadius(), 0));
    EXPECT_TRUE(tracker().isSampling());
    run(DesktopCursorAttentionTracker::settleSeconds + 0.1);
    EXPECT_FALSE(tracker().isSampling());

    stage().setDesktopActionMenuVisible(true);
    run(5);
    EXPECT_TRUE(tracker().isSampling());
    stage().setDesktopActionMenuVisible(false);
    run(DesktopCursorAttentionTracker::settleSeconds + 0.1);
    EXPECT_FALSE(tracker().isSampling());
}

TEST_F(AttentionWiring, StagePointsCoverTheVisibleFrameOnly)
{
    // Sim-1: 1440 x 900 with a 24-point top panel.
    pointer().moveTo({0, 24});
    EXPECT_EQ(tracker().currentMouseStagePoint(), QPointF(0, 0));
    pointer().moveTo({1439, 899});
    EXPECT_EQ(tracker().currentMouseStagePoint(), QPointF(1439, 875));
    for (const QPointF outside : {QPointF(10, 23), QPointF(1440, 400), QPointF(10, 900), QPointF(-1, 400)}) {
        pointer().moveTo(outside);
        EXPECT_EQ(tracker().currentMouseStagePoint(), std::nullopt) << outside.x() << "," << outside.y();
    }
}

// A guest has no companion: whatever the stage asks, the pointer is never sampled, until a
// companion arrives.
class GuestAttention : public CompanionWiring
{
};

TEST_F(GuestAttention, AGuestsStageSamplesNothingUntilACompanionArrives)
{
    DesktopCursorAttentionTracker& tracker = *model->desktopInteractionParts().cursorAttentionTracker;
    tracker.setActive(true);
    EXPECT_TRUE(tracker.isActive());
    EXPECT_FALSE(tracker.isSampling());
    signIn();
    selectAndLoad(pebblePack());
    EXPECT_TRUE(tracker.isSampling());
}

} // namespace
} // namespace plumora::testing
