#include "PlumoraApp/Desktop/Placement/NotchFlightAnimations.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

struct PortalLiftCase
{
    const char* name;
    std::optional<ScreenInfo> screen;
    QSizeF avatar;
    // How far the figure's frame sits below the floor it stands on.
    double floorOffset;
    // The part of the figure's frame that still shows under the top of the stage.
    double visiblePart;
};

class PortalLift : public ::testing::TestWithParam<PortalLiftCase>
{
};

TEST_P(PortalLift, LeavesOnlyTheVisiblePartOfTheFrameBelowTheTop)
{
    const auto& c = GetParam();
    const QSizeF stage(1440, 876);
    const double lift = NotchFlight::portalLift(c.screen, stage, c.avatar, c.floorOffset);
    EXPECT_NEAR(DesktopStageMath::standingOriginY(stage, c.avatar, lift, c.floorOffset) + c.avatar.height(),
                c.visiblePart, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortalLift,
    ::testing::Values(
        // max(22.56 + 38, 60.16)
        PortalLiftCase{"noScreenTakesA38PointNotch", std::nullopt, QSizeF(168, 188), 0, 60.56},
        // A frame standing lower (its feet drawn higher in it) rises as much further.
        PortalLiftCase{"aFrameBelowTheFloorRisesFurther", std::nullopt, QSizeF(168, 188), 23, 60.56},
        // The inset never goes below 12 points: max(12 + 24, 16) with a 24-point top panel.
        PortalLiftCase{"smallFigureKeepsTheLeastInset",
                       SimScreenProvider::makeScreen("panel", QRectF(0, 0, 1440, 900), EdgeInsets{.top = 24}),
                       QSizeF(42, 50), 0, 36},
        // A tall figure shows a third of itself: max(0.12 * 600 + 24, 0.32 * 600).
        PortalLiftCase{"tallFigureShowsAThird",
                       SimScreenProvider::makeScreen("panel", QRectF(0, 0, 1440, 900), EdgeInsets{.top = 24}),
                       QSizeF(504, 600), 0, 192}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortalLiftFloor, NeverSinksBelowTheFloor)
{
    EXPECT_EQ(NotchFlight::portalLift(std::nullopt, QSizeF(200, 40), QSizeF(168, 188), 0), 0);
}

TEST(NotchFlightTiming, TheMoveLastsTheGlideAfterTheLiftDelayAndAtLeast086Seconds)
{
    EXPECT_DOUBLE_EQ(NotchFlight::transitionSeconds(0.5, 0.4), 0.9);
    EXPECT_DOUBLE_EQ(NotchFlight::transitionSeconds(0.66, 0), 0.86);
    EXPECT_DOUBLE_EQ(NotchFlight::transitionSeconds(0.24, 0), 0.86);
}

TEST(NotchFlightTiming, SmoothstepEasesAndClamps)
{
    EXPECT_EQ(NotchFlight::smoothstep(-1), 0);
    EXPECT_DOUBLE_EQ(NotchFlight::smoothstep(0.5), 0.5);
    EXPECT_DOUBLE_EQ(NotchFlight::smoothstep(0.25), 0.15625);
    EXPECT_EQ(NotchFlight::smoothstep(2), 1);
}

} // namespace
} // namespace plumora::testing
