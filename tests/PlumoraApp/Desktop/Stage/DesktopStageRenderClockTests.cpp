#include "PlumoraApp/Companion/CompanionDesktopMotionSegmentsRelay.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionTracker.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionRenderPlaybackState.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageLiveActivityRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"
#include "PlumoraApp/Desktop/Stage/NotchDashboardFactsRelay.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Rendering/Clock/RenderClock.h"
#include "PlumoraApp/Rendering/Clock/RenderFrameSource.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace plumora::testing {
namespace {

const QDateTime kNow(QDate(2026, 12, 18), QTime(9, 0), Qt::UTC);

// Whether the stage and its looks want frames, one named row per case.
struct LivenessCase
{
    const char* name;
    std::function<void(DesktopStageLiveFacts&)> edit;
    bool liveLayout;
    bool looks;
    // The ticks wanted may come at the slow rate.
    bool slowTicks = false;
};

class StageLiveness : public ::testing::TestWithParam<LivenessCase>
{
};

TEST_P(StageLiveness, AnswersForTheStageAndForItsLooks)
{
    DesktopStageLiveFacts facts;
    GetParam().edit(facts);
    EXPECT_EQ(DesktopStageLiveness::needsLiveLayout(facts, kNow), GetParam().liveLayout);
    EXPECT_EQ(DesktopStageLiveness::looksNeedTicks(facts, kNow), GetParam().looks);
    EXPECT_EQ(DesktopStageLiveness::slowTicksSuffice(facts, kNow), GetParam().slowTicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageLiveness,
    ::testing::Values(
        LivenessCase{"restingFigureNeedsNothing", [](auto&) {}, false, false},
        LivenessCase{"aPlayingClipKeepsTheStageLive", [](auto& f) { f.playbackApplied = true; }, true, false},
        LivenessCase{"inTheNotchTheFiguresMotionNeedsNoStageFrames",
                     [](auto& f) {
                         f.placedOnDesktop = false;
                         f.walking = true;
                         f.playbackApplied = true;
                         f.motionSegment = true;
                     },
                     false, false},
        LivenessCase{"aWalkSegmentIsLive", [](auto& f) { f.motionSegment = true; }, true, false},
        LivenessCase{"draggedIsLive", [](auto& f) { f.dragging = true; }, true, false},
        LivenessCase{"aReactionStillPlayingIsLive",
                     [](auto& f) { f.responseAnimationExpiresAt = kNow.addMSecs(1); }, true, false},
        LivenessCase{"aReactionThatEndedIsNot", [](auto& f) { f.responseAnimationExpiresAt = kNow; }, false,
                     false},
        LivenessCase{"anotherPartsActivityIsLive", [](auto& f) { f.otherLiveActivity = true; }, true, false},
        LivenessCase{"aCompanionMovedEveryFrameIsLive", [](auto& f) { f.companionMovedEveryFrame = true; },
                     true, false},
        LivenessCase{"aCompanionMovedEveryFrameFromTheNotchIsNot",
                     [](auto& f) {
                         f.placedOnDesktop = false;
                         f.companionMovedEveryFrame = true;
                     },
                     false, false},
        LivenessCase{"renderTimeLooksWantLookTicksInTheNotch",
                     [](auto& f) {
                         f.placedOnDesktop = false;
                         f.renderTimeLooksShown = true;
                     },
                     false, true},
        LivenessCase{"renderTimeLooksWantLookTicksOnTheDesktop",
                     [](auto& f) { f.renderTimeLooksShown = true; }, false, true},
        LivenessCase{"aRenderTimeChildAnimatesWhereverTheCompanionIs",
                     [](auto& f) {
                         f.placedOnDesktop = false;
                         f.renderTimeChildMounted = true;
                     },
                     false, true},
        LivenessCase{"aRenderTimeChildAnimatesOnTheDesktop", [](auto& f) { f.renderTimeChildMounted = true; },
                     false, true},
        LivenessCase{"aPortalMoveIsBoth", [](auto& f) { f.placementTransition = true; }, true, true},
        LivenessCase{"anImpactShakesForItsLength", [](auto& f) { f.impactShakeAt = kNow.addMSecs(-400); },
                     false, true},
        LivenessCase{"anImpactOverHalfASecondAgoIsStill",
                     [](auto& f) { f.impactShakeAt = kNow.addMSecs(-450); }, false, false},
        LivenessCase{"aStartedFloatAnimatesUntilItsEnd", [](auto& f) { f.timedLookUntil = kNow.addSecs(1); },
                     false, true},
        LivenessCase{"aFloatThatEndedDoesNot", [](auto& f) { f.timedLookUntil = kNow; }, false, false},
        LivenessCase{"aSlowDriftAloneTicksSlowly", [](auto& f) { f.slowTimedLookUntil = kNow.addSecs(1); },
                     false, true, true},
        LivenessCase{"aSlowDriftBesideAWalkTicksAtTheDisplayRate",
                     [](auto& f) {
                         f.slowTimedLookUntil = kNow.addSecs(1);
                         f.walking = true;
                     },
                     true, true, false},
        LivenessCase{"aSlowDriftBesideAFloatTicksAtTheDisplayRate",
                     [](auto& f) {
                         f.slowTimedLookUntil = kNow.addSecs(1);
                         f.timedLookUntil = kNow.addSecs(1);
                     },
                     false, true, false},
        LivenessCase{"aSlowDriftUnderARenderTimeChildTicksAtTheDisplayRate",
                     [](auto& f) {
                         f.slowTimedLookUntil = kNow.addSecs(1);
                         f.renderTimeChildMounted = true;
                     },
                     false, true, false},
        LivenessCase{"aSlowDriftThatEndedNeedsNothing", [](auto& f) { f.slowTimedLookUntil = kNow; }, false,
                     false, false},
        LivenessCase{"theWorkingDotsPulseAtTheSlowRate", [](auto& f) { f.bubbleWorkingDots = true; }, false,
                     true, true},
        LivenessCase{"theWorkingDotsBesideAWalkTickAtTheDisplayRate",
                     [](auto& f) {
                         f.bubbleWorkingDots = true;
                         f.walking = true;
                     },
                     true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether a walk runs, as locomotion tells the render clock.
class ScriptedWalk final : public CompanionDesktopMotionSegments
{
public:
    bool hasDesktopMotionSegment() const override { return walking; }

    bool walking = false;
};

// The stage's clock ticking from frames every 16 ms of the virtual clock, as from a window.
class StageRenderClock : public VirtualClockTest
{
protected:
    StageRenderClock()
    {
        clock.setWallTime(kNow);
        stageClock.renderClock().start(
            std::make_unique<TimerFrameSource>(clock, std::chrono::milliseconds(16)));
    }

    // Seconds since 2001-01-01 UTC, the looks' time base.
    static double referenceSeconds(const QDateTime& at)
    {
        return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).msecsTo(at) / 1000.0;
    }

    OverlayHostRelay overlayRelay;
    DesktopStageModel stage{{.clock = clock, .overlay = overlayRelay}};
    OverlayLayerRegistry stageLayers;
    // Nothing answers the stage's actions: its steps are skipped.
    DesktopStageActionsRelay stageActions;
    DesktopCompanionStageState stageState{
        {.stage = stage, .clock = clock, .layers = stageLayers, .actions = stageActions}};
    BrowserAwarenessSuppressionTracker tracker{clock};
    OverlayRootState root{&tracker};
    ScriptedWalk walk;
    DesktopStageLiveActivityRelay liveActivity;
    CompanionDesktopMotionSegmentsRelay motion;
    const CompanionDesktopMotionSegmentsRelay::Joined walkJoined{motion, walk};
    DesktopStageRenderClock stageClock{{.clock = clock,
                                        .stage = stage,
                                        .stageState = stageState,
                                        .root = root,
                                        .liveActivity = liveActivity,
                                        .motion = motion}};
};

// A guest's stage has no figure: its clock wakes nothing until something arrives on it.
TEST_F(StageRenderClock, AnEmptyStageHasNoHeartbeatUntilSomethingMoves)
{
    advanceSeconds(1);
    EXPECT_FALSE(stageClock.renderClock().isHeartbeatRunning());
    QSignalSpy ticks(&stageState, &DesktopCompanionStageState::renderSecondsChanged);
    stage.setDesktopIsWalking(true);
    advanceSeconds(0.5);
    EXPECT_GT(ticks.count(), 0);
    EXPECT_TRUE(stageClock.renderClock().isHeartbeatRunning());
}

TEST_F(StageRenderClock, TicksOnlyWhileTheStageMovesAndRestsAfter)
{
    QSignalSpy ticks(&stageState, &DesktopCompanionStageState::renderSecondsChanged);
    advanceSeconds(1);
    EXPECT_EQ(ticks.count(), 0) << "a resting stage costs no ticks";

    stage.setDesktopIsWalking(true);
    advanceSeconds(0.5);
    EXPECT_GE(ticks.count(), 10) << "live from the next heartbeat, at the frame rate";
    EXPECT_NEAR(stageState.renderSeconds(), referenceSeconds(clock.now()), 0.02);

    stage.setDesktopIsWalking(false);
    advanceSeconds(0.3);
    ticks.clear();
    advanceSeconds(1);
    EXPECT_EQ(ticks.count(), 0) << "at rest again after the next heartbeat";
}

// The stage's render clock reference holds the time of the last tick; a resting stage leaves it
// alone.
TEST_F(StageRenderClock, TheReferenceHoldsTheLastTicksTime)
{
    RenderClockReference& reference = *stageState.renderClockReference();
    const QDateTime made = reference.date();
    advanceSeconds(1);
    EXPECT_EQ(reference.date(), made) << "no tick while the stage rests";

    stage.setDesktopIsWalking(true);
    advanceSeconds(0.5);
    const qint64 behind = reference.date().msecsTo(clock.now());
    EXPECT_TRUE(behind >= 0 && behind <= 16) << behind << " ms behind the clock";
    EXPECT_DOUBLE_EQ(stageState.renderSeconds(), reference.seconds());
}

// The effects of what is drawn in the companion's place wake the resting clock, which ticks until
// they are gone.
TEST_F(StageRenderClock, ACompanionMovedEveryFrameOrLooksAtTheRenderTimeKeepTheClockTicking)
{
    const std::pair<const char*, std::function<void(DesktopStageFacts&, bool)>> effects[] = {
        {"moved every frame", [](DesktopStageFacts& f, bool on) { f.companionMovedEveryFrame = on; }},
        {"render-time looks", [](DesktopStageFacts& f, bool on) {
             f.renderTimeLooksShown.set(QStringLiteral("a delivery"), on);
         }}};
    for (const auto& [name, apply] : effects) {
        QSignalSpy ticks(&stageState, &DesktopCompanionStageState::renderSecondsChanged);
        DesktopStageFacts facts = stageState.facts();
        apply(facts, true);
        stageState.setFacts(facts);
        advanceSeconds(0.5);
        EXPECT_GE(ticks.count(), 10) << name;

        apply(facts, false);
        stageState.setFacts(facts);
        advanceSeconds(0.3);
        ticks.clear();
        advanceSeconds(1);
        EXPECT_EQ(ticks.count(), 0) << name;
    }
}

// A playback's wake starts the clock only when the stage has frames to draw for it: a woken clock
// ticks until its next heartbeat.
TEST_F(StageRenderClock, APlaybackWakeTicksOnlyWhenTheStageNeedsTicks)
{
    struct KeptAlive final : DesktopStageLiveActivity
    {
        bool desktopStageHasLiveActivity() const override { return live; }
        bool live = false;
    } playbackTimeline;
    const DesktopStageLiveActivityRelay::Joined joined{liveActivity, playbackTimeline};
    QSignalSpy ticks(&stageState, &DesktopCompanionStageState::renderSecondsChanged);
    stageClock.wakeForLivePlayback();
    advanceSeconds(0.5);
    EXPECT_EQ(ticks.count(), 0) << "nothing on the stage moves";
    EXPECT_FALSE(stageClock.renderClock().isHeartbeatRunning());

    playbackTimeline.live = true;
    stageClock.wakeForLivePlayback();
    advanceSeconds(0.5);
    EXPECT_GE(ticks.count(), 20);
}

// A resting stage samples nothing: a reaction's end time wakes it, it ticks until the reaction
// is over and then sleeps again without a heartbeat.
TEST_F(StageRenderClock, AReactionWakesTheRestingClockUntilItEnds)
{
    stage.setDesktopIsWalking(true);
    advanceSeconds(0.5);
    stage.setDesktopIsWalking(false);
    advanceSeconds(0.5);
    ASSERT_FALSE(stageClock.renderClock().isHeartbeatRunning()) << "a stage at rest has no heartbeat";

    QSignalSpy ticks(&stageState, &DesktopCompanionStageState::renderSecondsChanged);
    stage.setDesktopResponseAnimationExpiresAt(clock.now().addMSecs(1000));
    advanceSeconds(0.9);
    EXPECT_GE(ticks.count(), 40) << "the reaction's frames";
    advanceSeconds(0.5);
    EXPECT_FALSE(stageClock.renderClock().isHeartbeatRunning());
    ticks.clear();
    advanceSeconds(2);
    EXPECT_EQ(ticks.count(), 0);
}

// A reaction played on the figure view's own clock (a loaded scene) has no frames on the stage:
// its end time neither wakes the resting clock nor keeps it ticking. One the stage draws does both.
TEST_F(StageRenderClock, AReactionOnTheFiguresOwnClockLeavesTheClockResting)
{
    struct DecidedPlayback final : DesktopStageLiveActivity
    {
        bool desktopStageHasLiveActivity() const override { return false; }
        std::optional<bool> decidedPlaybackNeedsLiveTimeline() const override { return live; }
        bool live = false;
    } playback;
    const DesktopStageLiveActivityRelay::Joined joined{liveActivity, playback};
    QSignalSpy ticks(&stageState, &DesktopCompanionStageState::renderSecondsChanged);
    stage.setDesktopResponseAnimationExpiresAt(clock.now().addMSecs(1000));
    advanceSeconds(0.9);
    EXPECT_EQ(ticks.count(), 0);
    EXPECT_FALSE(stageClock.renderClock().isHeartbeatRunning());

    playback.live = true;
    stage.setDesktopResponseAnimationExpiresAt(clock.now().addMSecs(1000));
    advanceSeconds(0.9);
    EXPECT_GE(ticks.count(), 40) << "the still picture's reaction frames";
}

TEST_F(StageRenderClock, AWalkMovesTheRenderPositionButNotTheStagesOwnProgress)
{
    stage.setDesktopCompanionProgress(0.2);
    stage.setDesktopMotionSegment(DesktopMotionSegment{0.2, 0.8, clock.now(), 2});
    walk.walking = true;
    QSignalSpy evaluated(&stageState, &DesktopCompanionStageState::evaluated);
    advanceSeconds(1);
    EXPECT_NEAR(stage.positionModel()->progress(), 0.5, 0.02);
    EXPECT_EQ(stage.desktopCompanionProgress(), 0.2);
    EXPECT_EQ(evaluated.count(), 0) << "frames of a walk never re-evaluate the stage";
}

// A figure that landed on a window's top edge stands there at its height: the height reaches the
// position model as it is written, and the resting clock stays at rest.
TEST_F(StageRenderClock, AFigureStandingOnAWindowLeavesTheClockResting)
{
    QSignalSpy ticks(&stageState, &DesktopCompanionStageState::renderSecondsChanged);
    stage.setDesktopCompanionLift(494);
    EXPECT_EQ(stage.positionModel()->lift(), 494);
    advanceSeconds(1);
    EXPECT_EQ(ticks.count(), 0);
    EXPECT_FALSE(stageClock.renderClock().isHeartbeatRunning());
}

TEST_F(StageRenderClock, WithoutAWalkATickLeavesWhatADragWroteAlone)
{
    stage.setDesktopIsDragging(true);
    advanceSeconds(0.5);
    stage.positionModel()->update(0.73, 40, DesktopCompanionFacing::left);
    advanceSeconds(0.5);
    EXPECT_EQ(stage.positionModel()->progress(), 0.73);
    EXPECT_EQ(stage.positionModel()->lift(), 40);
}

TEST_F(StageRenderClock, AFloatStartsNowEvenAfterTheClockRestedAndTicksUntilItEnds)
{
    advanceSeconds(3);
    const double stale = stageState.renderSeconds();
    const double startedAt = stageState.startTimedLook(2.2);
    EXPECT_NEAR(startedAt, referenceSeconds(clock.now()), 0.001);
    EXPECT_GT(startedAt, stale);

    QSignalSpy ticks(&stageState, &DesktopCompanionStageState::renderSecondsChanged);
    advanceSeconds(2);
    EXPECT_GE(ticks.count(), 60) << "the float's frames";
    advanceSeconds(0.5);
    ticks.clear();
    advanceSeconds(1);
    EXPECT_EQ(ticks.count(), 0);
}

// The stage's own looks are drawn at the looks' time: it follows the ticks while one of them runs,
// takes the first tick at or past a timed look's end, and then holds through the ticks of a walk,
// which so re-run none of the looks' bindings.
TEST_F(StageRenderClock, TheLooksTimeFollowsTheTicksOnlyWhileALookRuns)
{
    const auto setFacts = [this](const std::function<void(DesktopStageFacts&)>& edit) {
        DesktopStageFacts facts = stageState.facts();
        edit(facts);
        stageState.setFacts(facts);
    };
    struct Look
    {
        const char* name;
        std::function<void()> start;
        // Ends the look, and gives the render time it must be left at.
        std::function<double()> end;
    };
    double startedAt = 0;
    const Look looks[] = {
        {"a float", [&] { startedAt = stageState.startTimedLook(2.2); },
         [&] {
             advanceSeconds(1.35);
             return startedAt + 2.2;
         }},
        {"a slow drift", [&] { startedAt = stageState.startSlowTimedLook(3.2); },
         [&] {
             advanceSeconds(2.35);
             return startedAt + 3.2;
         }},
        {"a move through the notch",
         [&] {
             setFacts([this](DesktopStageFacts& f) {
                 f.portalMove = CompanionPlacementTransition{CompanionPlacementTransitionDirection::toNotch,
                                                             clock.now(), 5.0};
             });
         },
         [&] {
             setFacts([](DesktopStageFacts& f) { f.portalMove.reset(); });
             return stageState.renderSeconds();
         }},
        {"an impact shake",
         [&] { setFacts([this](DesktopStageFacts& f) { f.stageImpactShakeAt = clock.now(); }); },
         [&] {
             setFacts([](DesktopStageFacts& f) { f.stageImpactShakeAt.reset(); });
             return stageState.renderSeconds();
         }},
    };
    stage.setDesktopIsWalking(true);
    advanceSeconds(0.5);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        QSignalSpy moves(&stageState, &DesktopCompanionStageState::lookSecondsChanged);
        advanceSeconds(1);
        EXPECT_EQ(moves.count(), 0) << "the walk's ticks moved the looks' time";

        look.start();
        EXPECT_DOUBLE_EQ(stageState.lookSeconds(), stageState.renderSeconds()) << "the look starts behind";
        advanceSeconds(0.9);
        EXPECT_GE(moves.count(), 50);
        EXPECT_DOUBLE_EQ(stageState.lookSeconds(), stageState.renderSeconds());

        const double endsAt = look.end();
        EXPECT_GE(stageState.lookSeconds(), endsAt - 1e-9) << "the look is not left at its end";
        const double left = stageState.lookSeconds();
        moves.clear();
        advanceSeconds(1);
        EXPECT_EQ(moves.count(), 0) << "the looks' time still follows the walk";
        EXPECT_EQ(stageState.lookSeconds(), left);
        EXPECT_GT(stageState.renderSeconds(), left) << "the walk stopped ticking";
    }
}

// The sleep Zs drift slowly: alone they get the slow rate, and a walk that starts meanwhile has
// the display's rate from its first tick.
TEST_F(StageRenderClock, ASlowDriftTicksAtTheSlowRateUntilSomethingElseMoves)
{
    advanceSeconds(3);
    QSignalSpy ticks(&stageState, &DesktopCompanionStageState::renderSecondsChanged);
    stageState.startSlowTimedLook(3.2);
    advanceSeconds(1);
    EXPECT_GE(ticks.count(), 22);
    EXPECT_LE(ticks.count(), 26) << "the slow rate, not the frames' 62 a second";

    stage.setDesktopIsWalking(true);
    advanceSeconds(0.1);
    ticks.clear();
    advanceSeconds(1);
    EXPECT_GE(ticks.count(), 55) << "a walk beside the drift";

    stage.setDesktopIsWalking(false);
    advanceSeconds(0.5);
    ticks.clear();
    advanceSeconds(0.5);
    EXPECT_LE(ticks.count(), 13) << "the drift alone again";
    advanceSeconds(1.5);
    ticks.clear();
    advanceSeconds(1);
    EXPECT_EQ(ticks.count(), 0) << "at rest once the drift is over";
}

// The working dots of a reply on its way pulse at the render time: the resting stage ticks, at
// the slow rate, for as long as they show, and rests once the reply's words replace them.
TEST_F(StageRenderClock, TheWorkingDotsKeepTheRenderTimeMovingUntilTheReplyComes)
{
    advanceSeconds(1);
    QSignalSpy ticks(&stageState, &DesktopCompanionStageState::renderSecondsChanged);
    DesktopStageFacts facts = stageState.facts();
    facts.headBubbleAwaitsReply = true;
    facts.headBubbleWorkingLine = QStringLiteral("Looking it up");
    stageState.setFacts(facts);
    facts.headBubbleWorkingLine.reset();
    stageState.setFacts(facts);
    ASSERT_TRUE(stageState.bubbleShowsWorkingDots());
    advanceSeconds(0.5);
    ticks.clear();
    advanceSeconds(3);
    EXPECT_GE(ticks.count(), 66);
    EXPECT_LE(ticks.count(), 78) << "the slow rate, not the frames' 62 a second";

    facts.headBubbleReplyLine = QStringLiteral("Found it");
    stageState.setFacts(facts);
    ASSERT_FALSE(stageState.bubbleShowsWorkingDots());
    advanceSeconds(0.6);
    ticks.clear();
    advanceSeconds(1);
    EXPECT_EQ(ticks.count(), 0);
}

TEST_F(StageRenderClock, TheNotchDashboardDrawsTheSuppressionFigureAtTheRenderTime)
{
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    // No placement: the companion wears its crown at the left shoulder.
    NotchDashboardFactsRelay notchFacts;
    NotchOverlayDashboardModel dashboard{{.scene = scene, .facts = notchFacts, .tracker = &tracker}};
    root.setBrowserAwarenessSuppressionIndicatorVisible(true);
    ASSERT_TRUE(root.suppressionTrackPresent());

    advanceSeconds(1.2);
    const QVariantMap emerging = dashboard.frame(800, QStringLiteral("none"), stageState.renderSeconds());
    EXPECT_EQ(emerging.value("chrome"), QVariant("suppressionFigure"));
    const double partWay = emerging.value("horizontalProgress").toDouble();
    EXPECT_GT(partWay, 0.3) << "part way out of the notch";

    advanceSeconds(2);
    const double out = dashboard.frame(800, QStringLiteral("none"), stageState.renderSeconds())
                           .value("horizontalProgress")
                           .toDouble();
    EXPECT_GT(out, partWay) << "the clock kept ticking while the figure is out";
    EXPECT_EQ(out, dashboard.frame(800, QStringLiteral("none"), stageState.renderSeconds() + 60)
                       .value("horizontalProgress")
                       .toDouble())
        << "fully out";
}

} // namespace
} // namespace plumora::testing
