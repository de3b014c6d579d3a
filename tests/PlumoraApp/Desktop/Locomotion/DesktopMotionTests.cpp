#include "PlumoraApp/Desktop/Locomotion/LocomotionHarness.h"

#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionGeometry.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

constexpr double kPeakSpeed = 1.0 / 0.85;

struct EaseCase
{
    const char* name;
    double fraction;
    double eased;
};

class TrapezoidalEase : public ::testing::TestWithParam<EaseCase>
{
};

TEST_P(TrapezoidalEase, FollowsTheSpeedProfile)
{
    EXPECT_NEAR(DesktopStageModel::trapezoidalEase(GetParam().fraction), GetParam().eased, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrapezoidalEase,
                         ::testing::Values(EaseCase{"beforeTheStart", -0.2, 0}, EaseCase{"atTheStart", 0, 0},
                                           EaseCase{"accelerating", 0.1, kPeakSpeed * 0.01 / 0.3},
                                           EaseCase{"endOfTheRampOnTheEvenStretch", 0.15, 0.075 * kPeakSpeed},
                                           EaseCase{"evenStretch", 0.5, kPeakSpeed * 0.425},
                                           EaseCase{"startOfTheSlowDown", 0.85, 1 - 0.075 * kPeakSpeed},
                                           EaseCase{"slowingDown", 0.95, 1 - kPeakSpeed * 0.0025 / 0.3},
                                           EaseCase{"atTheEnd", 1, 1}, EaseCase{"afterTheEnd", 1.4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrapezoidalEaseShape, IsContinuousAndNeverGoesBack)
{
    double previous = 0;
    for (int step = 1; step <= 1000; ++step) {
        const double eased = DesktopStageModel::trapezoidalEase(step / 1000.0);
        EXPECT_GE(eased, previous);
        EXPECT_LT(eased - previous, 0.002) << "jump at " << step;
        previous = eased;
    }
    EXPECT_EQ(previous, 1.0);
}

class DesktopMotion : public LocomotionTest
{
};

TEST_F(DesktopMotion, WithoutASegmentTheStoredProgressIsThePlace)
{
    standAt(0.42);
    EXPECT_EQ(locomotion.currentDesktopProgress(secondsFromNow(5)), 0.42);
}

TEST_F(DesktopMotion, ASegmentIsEasedBetweenItsEnds)
{
    standAt(0.1);
    locomotion.setDesktopMotionSegment(DesktopMotionSegment{0.8, 0.2, clock.now(), 2});
    EXPECT_EQ(locomotion.currentDesktopProgress(secondsFromNow(-1)), 0.8);
    EXPECT_EQ(locomotion.currentDesktopProgress(clock.now()), 0.8);
    EXPECT_NEAR(locomotion.currentDesktopProgress(secondsFromNow(1)), 0.5, 1e-9);
    EXPECT_NEAR(locomotion.currentDesktopProgress(secondsFromNow(0.3)),
                0.8 - 0.6 * DesktopStageModel::trapezoidalEase(0.15), 1e-9);
    EXPECT_EQ(locomotion.currentDesktopProgress(secondsFromNow(2)), 0.2);
    EXPECT_EQ(locomotion.currentDesktopProgress(secondsFromNow(9)), 0.2);
}

TEST_F(DesktopMotion, ASegmentOfNoDurationIsAtItsEndOnceStarted)
{
    locomotion.setDesktopMotionSegment(DesktopMotionSegment{0.3, 0.7, clock.now(), 0});
    EXPECT_EQ(locomotion.currentDesktopProgress(clock.now()), 0.3);
    EXPECT_EQ(locomotion.currentDesktopProgress(secondsFromNow(0.01)), 0.7);
}

TEST_F(DesktopMotion, HoldingFreezesTheFigureWhereTheSegmentHasIt)
{
    locomotion.setDesktopMotionSegment(DesktopMotionSegment{0.2, 0.6, clock.now(), 2});
    stage.setDesktopIsWalking(true);
    stage.setDesktopIsTurning(true);
    stage.setDesktopIsAirborne(true);
    stage.setDesktopCompanionLift(12);
    advanceSeconds(1);
    locomotion.holdDesktopPosition();
    EXPECT_FALSE(locomotion.desktopMotionSegment());
    EXPECT_NEAR(stage.desktopCompanionProgress(), 0.4, 1e-9);
    EXPECT_FALSE(stage.desktopIsWalking());
    EXPECT_FALSE(stage.desktopIsTurning());
    EXPECT_FALSE(stage.desktopIsAirborne());
    EXPECT_EQ(stage.desktopCompanionLift(), 12);
}

TEST_F(DesktopMotion, SettlingWritesTheTargetAndEndsTheWalk)
{
    locomotion.setDesktopMotionSegment(DesktopMotionSegment{0.2, 0.6, clock.now(), 2});
    stage.setDesktopIsWalking(true);
    locomotion.settleDesktopMotion(0.55);
    EXPECT_EQ(stage.desktopCompanionProgress(), 0.55);
    EXPECT_EQ(stage.positionModel()->progress(), 0.55);
    EXPECT_FALSE(locomotion.desktopMotionSegment());
    EXPECT_FALSE(stage.desktopIsWalking());
}

// Which surface the lift ends on, by operation, for a figure 70 points up at 0.5. A bottom panel
// is no platform: everything but a perch comes down to the floor.
enum class LiftOperation { snap, afterFlight, reset };

struct LiftCase
{
    const char* name;
    LiftOperation operation;
    bool perched;
    double expectedLift;
};

class LiftSurface : public LocomotionTest, public ::testing::WithParamInterface<LiftCase>
{
};

TEST_P(LiftSurface, EndsOnTheRightSurface)
{
    const LiftCase& row = GetParam();
    standAt(0.5, 70);
    if (row.perched)
        stage.setDesktopActivePerchPlatformID(QStringLiteral("win:7:top"));
    stage.setDesktopIsWalking(true);
    switch (row.operation) {
    case LiftOperation::snap:
        locomotion.snapDesktopLiftToSurface();
        break;
    case LiftOperation::afterFlight:
        locomotion.settleLiftAfterFlight();
        break;
    case LiftOperation::reset:
        locomotion.resetDesktopMotionState();
        break;
    }
    EXPECT_DOUBLE_EQ(stage.desktopCompanionLift(), row.expectedLift);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LiftSurface,
    ::testing::Values(LiftCase{"snapGoesToTheFloor", LiftOperation::snap, false, 0},
                      LiftCase{"afterFlightGoesToTheFloor", LiftOperation::afterFlight, false, 0},
                      LiftCase{"resetGoesToTheFloor", LiftOperation::reset, false, 0},
                      LiftCase{"resetLeavesAPerchAlone", LiftOperation::reset, true, 70}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopMotion, AResetClearsTheMotionFlagsButKeepsTheSegment)
{
    locomotion.setDesktopMotionSegment(DesktopMotionSegment{0.2, 0.6, clock.now(), 2});
    stage.setDesktopIsWalking(true);
    stage.setDesktopIsAirborne(true);
    stage.setDesktopIsTurning(true);
    locomotion.resetDesktopMotionState();
    EXPECT_FALSE(stage.desktopIsWalking());
    EXPECT_FALSE(stage.desktopIsAirborne());
    EXPECT_FALSE(stage.desktopIsTurning());
    EXPECT_TRUE(locomotion.desktopMotionSegment());
}

// A surface's lift is measured from the stage floor of its own display, wherever that display
// sits in the desktop's coordinates.
TEST(LiftAboveStageFloor, IsTheSameOnADisplayBelowTheMainOne)
{
    const QRectF mainVisible(0, 24, 1512, 920);
    const QRectF lowerVisible(0, 1014 + 24, 1512, 920);
    EXPECT_EQ(DesktopLocomotionGeometry::liftAboveStageFloor(644, mainVisible, 70), 370);
    EXPECT_EQ(DesktopLocomotionGeometry::liftAboveStageFloor(644 + 1014, lowerVisible, 70), 370);
    EXPECT_EQ(DesktopLocomotionGeometry::liftAboveStageFloor(944, mainVisible, 0), 0);
}

} // namespace
} // namespace plumora::testing
