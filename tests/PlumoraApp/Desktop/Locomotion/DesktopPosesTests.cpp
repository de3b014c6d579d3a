#include "PlumoraApp/Desktop/Locomotion/LocomotionHarness.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class DesktopPoses : public LocomotionTest
{
protected:
    void playBase(std::optional<QString> name, bool loops,
                  std::vector<NativeSpineQueuedAnimation> queued = {})
    {
        NativeSpinePlayback request;
        request.tracks.push_back(NativeSpineTrackPlayback{0, std::move(name), loops, 1, std::move(queued)});
        scene.setCompanionPlayback(request);
    }
    void setEmote(const QString& emote)
    {
        scene.updateState([&emote](CompanionRuntimeState& state) { state.lastEmote = emote; });
    }
};

TEST_F(DesktopPoses, TheSettledClipIsTheLastLoopingOneQueued)
{
    playBase(QStringLiteral("zuva_idle_stretch"), false,
             {{QStringLiteral("zuva_idle_B"), false, 0},
              {QStringLiteral("zuva_idle_A"), true, 0},
              {QStringLiteral("zuva_idle_stretch"), false, 0}});
    EXPECT_EQ(locomotion.currentDesktopBaseAnimationName(), QStringLiteral("zuva_idle_stretch"));
    EXPECT_EQ(locomotion.settledDesktopBaseAnimationName(), QStringLiteral("zuva_idle_A"));

    playBase(QStringLiteral("zuva_idle_B"), true, {{QStringLiteral("zuva_idle_stretch"), false, 0}});
    EXPECT_EQ(locomotion.settledDesktopBaseAnimationName(), QStringLiteral("zuva_idle_B"));
}

struct SettledPoseCase
{
    const char* name;
    const char* clip;
    DesktopSettledPose pose;
};

class SettledPose : public DesktopPoses, public ::testing::WithParamInterface<SettledPoseCase>
{
};

TEST_P(SettledPose, IsReadFromTheSettledClip)
{
    playBase(QString::fromUtf8(GetParam().clip), true);
    EXPECT_EQ(locomotion.desktopSettledPose(), GetParam().pose);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettledPose,
    ::testing::Values(
        SettledPoseCase{"sleepingLoop", "zuva_sleeping_A_phase2_loop", DesktopSettledPose::sleeping},
        SettledPoseCase{"napInCapitals", "Custom_NAPPING", DesktopSettledPose::sleeping},
        SettledPoseCase{"sittingLoop", "zuva_sitting_A_phase2_loop", DesktopSettledPose::seated},
        SettledPoseCase{"relaxingByName", "custom_Relaxing_pose", DesktopSettledPose::seated},
        SettledPoseCase{"idle", "zuva_idle_B", DesktopSettledPose::idling},
        SettledPoseCase{"other", "zuva_running_A_loop", DesktopSettledPose::otherPose}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopPoses, AWalkingFigureIsMovingWhateverItPlays)
{
    playBase(QStringLiteral("zuva_sleeping_A_phase2_loop"), true);
    locomotion.setDesktopMotionSegment(DesktopMotionSegment{0.2, 0.4, clock.now(), 1});
    EXPECT_EQ(locomotion.desktopSettledPose(), DesktopSettledPose::moving);
}

TEST_F(DesktopPoses, AGroundedPoseSurvivesAPauseUnlessARecoveryIsPending)
{
    setEmote(QStringLiteral("rest"));
    playBase(QStringLiteral("zuva_sitting_A_phase2_loop"), true);
    stage.setDesktopPresenceMessage(QStringLiteral("hello"));
    locomotion.pauseDesktopMovement(false, true, false);
    EXPECT_EQ(locomotion.currentDesktopBaseAnimationName(), QStringLiteral("zuva_sitting_A_phase2_loop"));
    EXPECT_FALSE(stage.desktopPresenceMessage());

    stage.setDesktopPendingFullBodyIdleRecovery(true);
    EXPECT_FALSE(locomotion.preservesGroundedDesktopPoseWhilePaused());
    locomotion.pauseDesktopMovement(false, true, false);
    EXPECT_FALSE(stage.desktopPendingFullBodyIdleRecovery());
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("idle"));
    EXPECT_NE(locomotion.currentDesktopBaseAnimationName(), QStringLiteral("zuva_sitting_A_phase2_loop"));
}

TEST_F(DesktopPoses, APauseProtectingARunningResponseOnlyStopsTravel)
{
    setEmote(QStringLiteral("wave"));
    playBase(QStringLiteral("zuva_running_A_loop"), true);
    stage.setDesktopResponseAnimationExpiresAt(secondsFromNow(2));
    stage.setDesktopPresenceMessage(QStringLiteral("hi"));
    locomotion.setDesktopMotionSegment(DesktopMotionSegment{0.2, 0.4, clock.now(), 1});
    const auto sequence = stage.desktopMotionSequenceID();

    locomotion.pauseDesktopMovement(false, true, false);

    EXPECT_EQ(stage.desktopMotionSequenceID(), sequence + 1);
    EXPECT_FALSE(locomotion.desktopMotionSegment());
    EXPECT_FALSE(stage.desktopPresenceMessage());
    EXPECT_EQ(stage.desktopResponseAnimationExpiresAt(), secondsFromNow(2));
    EXPECT_EQ(locomotion.currentDesktopBaseAnimationName(), QStringLiteral("zuva_running_A_loop"));
}

TEST_F(DesktopPoses, RestoringIdleConsumesTheLandingRecoveryWithAFullBodyIdle)
{
    setEmote(QStringLiteral("land"));
    stage.setDesktopPendingFullBodyIdleRecovery(true);
    stage.setDesktopResponseAnimationExpiresAt(secondsFromNow(3));
    stage.setDesktopPresenceMessage(QStringLiteral("ouch"));

    locomotion.restoreDesktopIdlePose(true, false);

    EXPECT_FALSE(stage.desktopPendingFullBodyIdleRecovery());
    EXPECT_FALSE(stage.desktopResponseAnimationExpiresAt());
    EXPECT_FALSE(stage.desktopPresenceMessage());
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("idle"));
    // One of the pack's ordinary looping idles that move the whole figure.
    EXPECT_TRUE(scene.companionAnimationName() == QStringLiteral("zuva_idle_A") ||
                scene.companionAnimationName() == QStringLiteral("zuva_idle_B"))
        << scene.animationNameText().toStdString();
    EXPECT_TRUE(scene.companionAnimationLoops());
}

TEST_F(DesktopPoses, EndingAnInteractionHoldsTheFigureAndShowsTheLine)
{
    stage.setDesktopActionMenuVisible(true);
    chat.setDesktopChatExpanded(true);
    stage.stageDesktopCursorAttentionPose(DesktopCursorAttentionPose::left, clock.now());
    locomotion.completeDesktopInteraction(QStringLiteral("All done"), 2.5, true);
    EXPECT_FALSE(stage.desktopActionMenuVisible());
    EXPECT_FALSE(stage.desktopCursorAttentionStagedPose());
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(2.5));
    EXPECT_EQ(stage.desktopPresenceMessage(), QStringLiteral("All done"));
    EXPECT_FALSE(chat.desktopChatExpanded());

    const auto sequence = stage.desktopMotionSequenceID();
    placeIn(CompanionPlacement::notch);
    locomotion.completeDesktopInteraction(QStringLiteral("ignored"), 1, true);
    EXPECT_EQ(stage.desktopMotionSequenceID(), sequence);
}

class ArrivalSettle : public DesktopPoses
{
protected:
    // Walks from 0.2 to `target` for `duration` s and settles on arrival in a task.
    TaskHandle walkAndSettle(double target, double duration, std::function<bool()> stillValid, bool* arrived)
    {
        locomotion.beginDesktopWalk(plan(target, duration));
        return run([this, target, duration, stillValid, arrived](TaskContext context) -> QCoro::Task<> {
            *arrived = co_await locomotion.settleDesktopWalkOnArrival(context, target, duration, stillValid);
        });
    }
};

TEST_F(ArrivalSettle, AShortWalkShowsItsIdleForTheLastHalf)
{
    standAt(0.2);
    bool arrived = false;
    const auto task = walkAndSettle(
        0.5, 0.3, [] { return true; }, &arrived);
    advanceSeconds(0.14);
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("walk"));
    advanceSeconds(0.02);
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("idle"));
    EXPECT_TRUE(locomotion.desktopMotionSegment());
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_TRUE(arrived);
    EXPECT_EQ(stage.desktopCompanionProgress(), 0.5);
    EXPECT_FALSE(locomotion.desktopMotionSegment());
    EXPECT_FALSE(stage.desktopIsWalking());
}

TEST_F(ArrivalSettle, ALongWalkLeadsWithTheIdleFor0192Seconds)
{
    standAt(0.2);
    bool arrived = false;
    const auto task = walkAndSettle(
        0.6, 2, [] { return true; }, &arrived);
    advanceSeconds(1.8);
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("walk"));
    advanceSeconds(0.01);
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("idle"));
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_TRUE(arrived);
}

TEST_F(ArrivalSettle, AWalkThatLostTheFigureStopsWhereItIs)
{
    standAt(0.2);
    bool arrived = true;
    bool valid = true;
    const auto task = walkAndSettle(
        0.6, 2, [&valid] { return valid; }, &arrived);
    advanceSeconds(1);
    valid = false;
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_FALSE(arrived);
    EXPECT_FALSE(locomotion.desktopMotionSegment());
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("walk"));
    // Held where the walk had it when its first wait ended (2 s less the 0.192 s lead).
    EXPECT_NEAR(stage.desktopCompanionProgress(), 0.2 + 0.4 * DesktopStageModel::trapezoidalEase(1.808 / 2),
                0.005);
}

} // namespace
} // namespace plumora::testing
