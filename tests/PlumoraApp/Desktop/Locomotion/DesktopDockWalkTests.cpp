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
