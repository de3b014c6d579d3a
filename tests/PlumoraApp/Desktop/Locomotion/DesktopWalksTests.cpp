#include "PlumoraApp/Desktop/Locomotion/LocomotionHarness.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class DesktopWalks : public LocomotionTest
{
protected:
    DesktopWalks()
    {
        // These walks stay clear of the Dock.
        screens.setScreens({SimScreenProvider::makeScreen(mainScreenName, QRectF(0, 0, 1512, 944))});
        locomotion.refreshWalkablePlatforms();
    }
    TaskHandle walk(DesktopTravelPlan travel, bool preservesFacing = false)
    {
        return run([this, travel, preservesFacing](TaskContext context) -> QCoro::Task<> {
            co_await locomotion.performDesktopWalkCycle(context, travel, preservesFacing);
        });
    }
};

TEST_F(DesktopWalks, AWalkBegunDuringAnotherStartsWhereTheFigureIs)
{
    standAt(0.2);
    locomotion.beginDesktopWalk(plan(0.8, 2));
    advanceSeconds(1);
    const double midway = locomotion.currentDesktopProgress(clock.now());
    locomotion.beginDesktopWalk(plan(0.1, 1, DesktopTravelPace::trot));
    EXPECT_EQ(locomotion.desktopMotionSegment()->startProgress, midway);
    EXPECT_EQ(locomotion.currentDesktopProgress(clock.now()), midway);
    EXPECT_EQ(stage.desktopCompanionProgress(), midway);
}

TEST_F(DesktopWalks, BeginningAWalkPlaysThePacesClipAndNamesThePace)
{
    standAt(0.3);
    stage.setDesktopPresenceMessage(QStringLiteral("hi"));
    locomotion.beginDesktopWalk(plan(0.6, 1, DesktopTravelPace::run));
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("zuva_running_A_loop"));
    EXPECT_TRUE(scene.companionAnimationLoops());
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("run"));
    EXPECT_TRUE(stage.desktopIsWalking());
    EXPECT_FALSE(stage.desktopPresenceMessage());

    DesktopTravelPlan explicitClip = plan(0.2, 1, DesktopTravelPace::trot);
    explicitClip.animationName = QStringLiteral("zuva_walking_A_loop");
    locomotion.beginDesktopWalk(explicitClip);
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("zuva_walking_A_loop"));
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("trot"));
}

TEST_F(DesktopWalks, AWalkCycleTurnsWalksArrivesAndCountsTheStroll)
{
    standAt(0.6);
    stage.setDesktopCompanionFacing(DesktopCompanionFacing::right);
    const auto task = walk(plan(0.3, 1.5));
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_EQ(stage.desktopCompanionFacing(), DesktopCompanionFacing::left);
    EXPECT_EQ(stage.desktopCompanionProgress(), 0.3);
    EXPECT_FALSE(stage.desktopIsWalking());
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("idle"));
    EXPECT_EQ(drive.outcomes, std::vector{DesktopLocomotionOutcome::shortStroll});

    const auto run = walk(plan(0.1, 1, DesktopTravelPace::run));
    ASSERT_TRUE(advanceUntilFinished(run));
    EXPECT_EQ(drive.outcomes.back(), DesktopLocomotionOutcome::freeRoam);
}

TEST_F(DesktopWalks, AZeroLengthWalkCountsAsGoingRight)
{
    standAt(0.4);
    stage.setDesktopCompanionFacing(DesktopCompanionFacing::left);
    const auto task = walk(plan(0.4, 0.5));
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_EQ(stage.desktopCompanionFacing(), DesktopCompanionFacing::right);
}

TEST_F(DesktopWalks, PreservingTheFacingWalksBackwards)
{
    standAt(0.6);
    stage.setDesktopCompanionFacing(DesktopCompanionFacing::right);
    const auto task = walk(plan(0.3, 1), true);
    advanceSeconds(0.1);
    EXPECT_FALSE(stage.desktopIsTurning());
    EXPECT_TRUE(stage.desktopIsWalking());
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_EQ(stage.desktopCompanionFacing(), DesktopCompanionFacing::right);
    EXPECT_EQ(stage.desktopCompanionProgress(), 0.3);
}

TEST_F(DesktopWalks, TheActionMenuLetsTheCycleTurnButNotWalk)
{
    standAt(0.6);
    stage.setDesktopCompanionFacing(DesktopCompanionFacing::right);
    stage.setDesktopActionMenuVisible(true);
    const auto before = stage.desktopMotionSequenceID();
    const auto task = walk(plan(0.3, 1));
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_EQ(stage.desktopMotionSequenceID(), before + 1);
    EXPECT_EQ(stage.desktopCompanionFacing(), DesktopCompanionFacing::left);
    EXPECT_EQ(stage.desktopCompanionProgress(), 0.6);
    EXPECT_TRUE(drive.outcomes.empty());
}

TEST_F(DesktopWalks, ADragEndsTheWalkWithoutAnOutcome)
{
    standAt(0.2);
    const auto task = walk(plan(0.7, 2));
    advanceSeconds(1);
    stage.setDesktopIsDragging(true);
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_TRUE(drive.outcomes.empty());
    EXPECT_FALSE(locomotion.desktopMotionSegment());
    EXPECT_LT(stage.desktopCompanionProgress(), 0.7);
}

// Which rule lets a routine go on, by the flags it is asked with and what holds around it.
struct ContinueCase
{
    const char* name;
    bool allowAirborne;
    bool allowDuringConversation;
    std::function<void(LocomotionTest&, std::uint64_t)> arrange;
    bool expected;
};

class MayContinue : public LocomotionTest, public ::testing::WithParamInterface<ContinueCase>
{
};

TEST_P(MayContinue, FollowsTheRowThatApplies)
{
    const std::uint64_t sequence = stage.beginDesktopMotionSequence();
    GetParam().arrange(*this, sequence);
    EXPECT_EQ(locomotion.canContinueAutonomousDesktopRoutine(sequence, GetParam().allowAirborne,
                                                             GetParam().allowDuringConversation),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MayContinue,
    ::testing::Values(
        ContinueCase{"nothingHolds", false, false, [](LocomotionTest&, std::uint64_t) {}, true},
        ContinueCase{"airborneAllowed", true, false,
                     [](LocomotionTest& test, std::uint64_t) { test.stage.setDesktopIsAirborne(true); },
                     true},
        ContinueCase{"airborneRefused", false, false,
                     [](LocomotionTest& test, std::uint64_t) { test.stage.setDesktopIsAirborne(true); },
                     false},
        ContinueCase{"newerSequence", false, true,
                     [](LocomotionTest& test, std::uint64_t) { test.stage.beginDesktopMotionSequence(); },
                     false},
        ContinueCase{"inTheNotch", true, true,
                     [](LocomotionTest& test, std::uint64_t) { test.placeIn(CompanionPlacement::notch); },
                     false},
        ContinueCase{"conversationRefusesByDefault", false, false,
                     [](LocomotionTest& test, std::uint64_t) { test.facts.conversation = true; }, false},
        ContinueCase{"conversationAllowed", false, true,
                     [](LocomotionTest& test, std::uint64_t) { test.facts.conversation = true; }, true},
        ContinueCase{"airborneRowRefusesAConversation", true, false,
                     [](LocomotionTest& test, std::uint64_t) { test.facts.conversation = true; }, false},
        ContinueCase{"creatorRoutineIgnoresTheMenuPanel", false, false,
                     [](LocomotionTest& test, std::uint64_t sequence) {
                         test.facts.creatorSequence = sequence;
                         test.facts.menu = true;
                         test.facts.conversation = true;
                     },
                     true},
        ContinueCase{"creatorRoutineStopsForTheActionMenu", false, false,
                     [](LocomotionTest& test, std::uint64_t sequence) {
                         test.facts.creatorSequence = sequence;
                         test.stage.setDesktopActionMenuVisible(true);
                     },
                     false},
        ContinueCase{"menuToleratedInPlaceStopsForAConversation", false, false,
                     [](LocomotionTest& test, std::uint64_t) {
                         test.facts.menuTolerance = 1;
                         test.facts.menu = true;
                         test.facts.conversation = true;
                     },
                     false},
        ContinueCase{"menuToleratedInPlaceGoesOnUnderTheThoughtLine", false, false,
                     [](LocomotionTest& test, std::uint64_t) {
                         test.facts.menuTolerance = 1;
                         test.facts.menu = true;
                         test.facts.conversation = true;
                         test.facts.thoughtOnly = true;
                     },
                     true},
        ContinueCase{"bothToleratedStopsForABrainRequest", false, false,
                     [](LocomotionTest& test, std::uint64_t) {
                         test.facts.menuTolerance = 1;
                         test.facts.conversationTolerance = 1;
                         test.facts.conversation = true;
                         test.facts.brainPending = true;
                     },
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopWalks, TheInteractionWaitEndsWhenTheChatCloses)
{
    const std::uint64_t sequence = stage.beginDesktopMotionSequence();
    facts.chatExpanded = true;
    std::optional<bool> cleared;
    const auto task = run([&](TaskContext context) -> QCoro::Task<> {
        cleared = co_await locomotion.waitForDesktopAutonomyInteractionToClear(context, sequence,
                                                                               std::chrono::milliseconds(90));
    });
    advanceSeconds(1);
    EXPECT_FALSE(cleared);
    facts.chatExpanded = false;
    advanceSeconds(0.09);
    EXPECT_EQ(cleared, true);
    EXPECT_TRUE(task.isFinished());
}

TEST_F(DesktopWalks, TheInteractionWaitGivesUpWhenTheFigureIsTaken)
{
    const std::uint64_t sequence = stage.beginDesktopMotionSequence();
    facts.menu = true;
    std::optional<bool> cleared;
    run([&](TaskContext context) -> QCoro::Task<> {
        cleared = co_await locomotion.waitForDesktopAutonomyInteractionToClear(context, sequence,
                                                                               std::chrono::milliseconds(90));
    });
    stage.setDesktopIsDragging(true);
    advanceSeconds(0.1);
    EXPECT_EQ(cleared, false);
}

TEST_F(DesktopWalks, TheInteractionWaitToleratesTheMenuPanelForInPlaceActivities)
{
    const std::uint64_t sequence = stage.beginDesktopMotionSequence();
    facts.menu = true;
    facts.menuTolerance = 1;
    std::optional<bool> cleared;
    run([&](TaskContext context) -> QCoro::Task<> {
        cleared = co_await locomotion.waitForDesktopAutonomyInteractionToClear(context, sequence,
                                                                               std::chrono::milliseconds(90));
    });
    EXPECT_EQ(cleared, true);
}

} // namespace
} // namespace plumora::testing
