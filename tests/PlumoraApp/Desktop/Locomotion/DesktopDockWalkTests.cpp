#include "PlumoraApp/Desktop/Locomotion/LocomotionHarness.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Leg = DesktopLocomotionController::DockWalkLeg;

const DockPlatformGeometry kDock{70, 0.4, 0.6};

struct LegsCase
{
    const char* name;
    double start;
    double target;
    bool startedOnDock;
    std::vector<Leg> legs;
};

class DockWalkLegs : public ::testing::TestWithParam<LegsCase>
{
};

TEST_P(DockWalkLegs, CutTheWalkAtTheDocksEdges)
{
    const LegsCase& row = GetParam();
    EXPECT_EQ(DesktopLocomotionController::dockWalkLegs(row.start, row.target, row.startedOnDock, kDock),
              row.legs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DockWalkLegs,
    ::testing::Values(
        LegsCase{"ontoTheDock", 0.2, 0.5, false, {{0.2, 0.4, false}, {0.4, 0.5, true}}},
        LegsCase{
            "overTheWholeDock", 0.1, 0.9, false, {{0.1, 0.4, false}, {0.4, 0.6, true}, {0.6, 0.9, false}}},
        LegsCase{"overTheWholeDockLeftward",
                 0.9,
                 0.1,
                 false,
                 {{0.9, 0.6, false}, {0.6, 0.4, true}, {0.4, 0.1, false}}},
        LegsCase{"besideTheDock", 0.1, 0.3, false, {{0.1, 0.3, false}}},
        LegsCase{"alongTheTop", 0.5, 0.55, true, {{0.5, 0.55, true}}},
        LegsCase{"offTheDock", 0.5, 0.8, true, {{0.5, 0.6, true}, {0.6, 0.8, false}}},
        LegsCase{"fromUnderTheDockUpOntoIt", 0.5, 0.55, false, {{0.5, 0.4, false}, {0.4, 0.55, true}}},
        LegsCase{"fromUnderTheDockAway", 0.5, 0.8, false, {{0.5, 0.8, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

class DockWalk : public LocomotionTest
{
protected:
    TaskHandle walk(DesktopTravelPlan travel)
    {
        return run([this, travel](TaskContext context) -> QCoro::Task<> {
            co_await locomotion.performDesktopWalkCycle(context, travel, false, false);
        });
    }
    DockPlatformGeometry dock() const { return *locomotion.desktopDockPlatform(); }
};

TEST_F(DockWalk, OnlyWalksThatMeetTheDockAreCut)
{
    const DockPlatformGeometry geometry = dock();
    const double before = geometry.leadingEdgeProgress - 0.1;
    const double on = (geometry.leadingEdgeProgress + geometry.trailingEdgeProgress) / 2;
    const double after = geometry.trailingEdgeProgress + 0.05;
    EXPECT_FALSE(locomotion.dockWalkRequiresSegments(0.01, before, geometry));
    EXPECT_TRUE(locomotion.dockWalkRequiresSegments(before, on, geometry));
    EXPECT_TRUE(locomotion.dockWalkRequiresSegments(before, after, geometry));
    standAt(on, geometry.height, true);
    EXPECT_FALSE(locomotion.dockWalkRequiresSegments(on, on + 0.01, geometry));
    EXPECT_TRUE(locomotion.dockWalkRequiresSegments(on, after, geometry));
}

// On a 1512 x 944 screen over a 70-point bottom panel: a walk from 0.2 to 0.5 reaches the Dock's
// edge, hops up and walks on along its top.
TEST_F(DockWalk, AWalkOntoTheDockReachesItsEdgeHopsUpAndWalksOn)
{
    const DockPlatformGeometry geometry = dock();
    ASSERT_GT(geometry.leadingEdgeProgress, 0.2);
    ASSERT_TRUE(geometry.contains(0.5));
    standAt(0.2);
    stage.setDesktopCompanionFacing(DesktopCompanionFacing::right);
    std::optional<double> progressAtTakeoff;
    QObject::connect(&stage, &DesktopStageModel::desktopIsAirborneChanged, [&] {
        if (stage.desktopIsAirborne())
            progressAtTakeoff = locomotion.currentDesktopProgress(clock.now());
    });

    const auto task = walk(plan(0.5, 3));
    ASSERT_TRUE(advanceUntilFinished(task));

    ASSERT_TRUE(progressAtTakeoff);
    EXPECT_DOUBLE_EQ(*progressAtTakeoff, geometry.leadingEdgeProgress);
    EXPECT_EQ(stage.desktopCompanionProgress(), 0.5);
    EXPECT_EQ(stage.desktopCompanionLift(), geometry.height);
    EXPECT_TRUE(stage.desktopIsOnDockPlatform());
    EXPECT_FALSE(stage.desktopIsAirborne());
    EXPECT_EQ(drive.outcomes, std::vector{DesktopLocomotionOutcome::shortStroll});
}

TEST_F(DockWalk, AWalkOffTheDockHopsDownAtItsEdge)
{
    const DockPlatformGeometry geometry = dock();
    const double start = (geometry.leadingEdgeProgress + geometry.trailingEdgeProgress) / 2;
    const double target = std::min(0.99, geometry.trailingEdgeProgress + 0.15);
    standAt(start, geometry.height, true);
    const auto task = walk(plan(target, 2));
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_EQ(stage.desktopCompanionProgress(), target);
    EXPECT_EQ(stage.desktopCompanionLift(), 0);
    EXPECT_FALSE(stage.desktopIsOnDockPlatform());
}

TEST_F(DockWalk, AFailedHopEndsTheWalkWithoutAnOutcome)
{
    standAt(0.2);
    stage.setDesktopCompanionFacing(DesktopCompanionFacing::right);
    const auto task = walk(plan(0.5, 3));
    while (!stage.desktopIsAirborne() && !task.isFinished())
        advanceSeconds(0.008);
    stage.setDesktopIsDragging(true);
    stage.beginDesktopMotionSequence();
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_FALSE(stage.desktopIsOnDockPlatform());
    EXPECT_TRUE(drive.outcomes.empty());
}

TEST_F(DockWalk, KeepingGroundedWalksStraightUnderTheDock)
{
    standAt(0.2);
    const DesktopTravelPlan travel = plan(0.5, 2);
    const auto task = run([this, travel](TaskContext context) -> QCoro::Task<> {
        co_await locomotion.performDesktopWalkCycle(context, travel, true, false);
    });
    bool flew = false;
    QObject::connect(&stage, &DesktopStageModel::desktopIsAirborneChanged, [&] { flew = true; });
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_FALSE(flew);
    EXPECT_EQ(stage.desktopCompanionLift(), 0);
    EXPECT_EQ(stage.desktopCompanionProgress(), 0.5);
}

// Without a bottom panel there is no Dock platform: the same walk stays on the floor.
TEST_F(DockWalk, WithoutAPanelTheWalkStaysOnTheFloor)
{
    screens.setScreens({SimScreenProvider::makeScreen(mainScreenName, QRectF(0, 0, 1512, 944))});
    locomotion.refreshDockPlatformGeometry();
    EXPECT_FALSE(locomotion.desktopDockPlatform());
    EXPECT_EQ(locomotion.desktopStageMetrics().stageSize, QSizeF(1512, 944));
    standAt(0.2);
    const auto task = walk(plan(0.5, 2));
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_EQ(stage.desktopCompanionLift(), 0);
    EXPECT_EQ(stage.desktopCompanionProgress(), 0.5);
}

} // namespace
} // namespace plumora::testing
