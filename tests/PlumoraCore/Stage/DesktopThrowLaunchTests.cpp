#include "PlumoraCore/Stage/DesktopThrowLaunch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace plumora {
namespace {

struct VerticalCase
{
    const char* name;
    bool thrown;
    double releaseVerticalVelocity; // positive upward
    double minimumVerticalVelocity;
    double expectedVelocityY;
};

class ThrowLaunchVerticalVelocity : public ::testing::TestWithParam<VerticalCase>
{
};

TEST_P(ThrowLaunchVerticalVelocity, StartsWithTheTabledSpeed)
{
    const auto& row = GetParam();
    const DesktopThrowRelease release{.thrown = row.thrown,
                                      .releaseVerticalVelocity = row.releaseVerticalVelocity,
                                      .minimumVerticalVelocity = row.minimumVerticalVelocity,
                                      .stageSize = {1000, 600},
                                      .avatarSize = {200, 200}};
    const auto launch = DesktopThrowLaunch::plan(release, 0.5, 0, std::nullopt);
    EXPECT_DOUBLE_EQ(launch.throwVelocityY, row.expectedVelocityY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThrowLaunchVerticalVelocity,
    ::testing::Values(VerticalCase{"dropWithoutDownwardSpeedDoesNotFall", false, 0, 300, 0},
                      VerticalCase{"dropLetGoUpwardDoesNotFall", false, 120, 300, 0},
                      VerticalCase{"slowDropStartsAtTheSlowestFall", false, -50, 300, -9},
                      VerticalCase{"dropJustOverTheFloor", false, -100, 300, -11},
                      VerticalCase{"fasterDropFallsFaster", false, -300, 300, -33},
                      VerticalCase{"fastDropIsCappedAt48", false, -1000, 300, -48},
                      VerticalCase{"slowUpwardThrowGetsHalfTheMinimum", true, 50, 300, 150},
                      VerticalCase{"levelThrowGetsHalfTheMinimum", true, 0, 300, 150},
                      VerticalCase{"strongUpwardThrowKeepsItsShare", true, 500, 300, 240},
                      VerticalCase{"downwardThrowIsNeverLifted", true, -200, 300, -96}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopThrowLaunch, HorizontalSpeedAndStartFollowTheAvailableWidth)
{
    // 1000 wide stage, 200 wide figure: 1000 - 200 + 2 x 24 = 848 points of travel.
    DesktopThrowRelease release{.thrown = true,
                                .horizontalVelocity = 1,
                                .releaseVerticalVelocity = 0,
                                .minimumVerticalVelocity = 0,
                                .stageSize = {1000, 600},
                                .avatarSize = {200, 200}};
    const auto thrown = DesktopThrowLaunch::plan(release, 0.5, 37, std::nullopt);
    EXPECT_DOUBLE_EQ(thrown.width, 848);
    EXPECT_NEAR(thrown.velocityX, 407.04, 1e-9);
    EXPECT_DOUBLE_EQ(thrown.x, 424);
    EXPECT_DOUBLE_EQ(thrown.lift, 37);
    EXPECT_DOUBLE_EQ(thrown.peakLift, 37);
    EXPECT_DOUBLE_EQ(thrown.configuration.throwGravity, 600);

    release.thrown = false;
    const auto dropped = DesktopThrowLaunch::plan(release, 0.5, 37, std::nullopt);
    EXPECT_DOUBLE_EQ(dropped.velocityX, 848);
    EXPECT_DOUBLE_EQ(dropped.configuration.throwGravity, 0);
}

TEST(DesktopThrowLaunch, TinyStageKeepsAWidthOfOne)
{
    const DesktopThrowRelease release{
        .thrown = false, .horizontalVelocity = 2, .stageSize = {10, 10}, .avatarSize = {300, 300}};
    const auto launch = DesktopThrowLaunch::plan(release, 1, 0, std::nullopt);
    EXPECT_DOUBLE_EQ(launch.width, 1);
    EXPECT_DOUBLE_EQ(launch.velocityX, 2);
}

TEST(DesktopThrowLaunch, ConfigurationOtherwiseKeepsTheFixedConstants)
{
    const auto launch = DesktopThrowLaunch::plan(
        {.thrown = true, .stageSize = {800, 600}, .avatarSize = {100, 100}}, 0, 0, std::nullopt);
    const auto& c = launch.configuration;
    EXPECT_EQ(c.timeScale, 2.0);
    EXPECT_EQ(c.throwDragPerFrame, 0.95);
    EXPECT_EQ(c.rampGravity, 600);
    EXPECT_EQ(c.initialGravityFactor, 0.06);
    EXPECT_EQ(c.rampDuration, 0.55);
    EXPECT_EQ(c.pluginTerminalVelocity, 750);
    EXPECT_EQ(c.bounceFactor, 0.12);
    EXPECT_EQ(c.bounceMinimumImpactSpeed, 50);
    EXPECT_EQ(c.groundFrictionPerFrame, 0.85);
    EXPECT_EQ(c.slideStopSpeed, 5.0);
}

TEST(DesktopThrowLaunch, LaunchHoldClampsTheClipLength)
{
    EXPECT_DOUBLE_EQ(DesktopThrowLaunch::launchHold(std::nullopt), 0.28);
    EXPECT_DOUBLE_EQ(DesktopThrowLaunch::launchHold(2.0), 0.56);
    EXPECT_DOUBLE_EQ(DesktopThrowLaunch::launchHold(0.05), 0.16);
    EXPECT_DOUBLE_EQ(DesktopThrowLaunch::launchHold(0.4), 0.4);
}

TEST(DesktopThrowLaunch, ThrowHoldsAutonomyLongerThanADrop)
{
    EXPECT_EQ(DesktopThrowLaunch::interactionHoldSeconds(true), 4.8);
    EXPECT_EQ(DesktopThrowLaunch::interactionHoldSeconds(false), 3.8);
}

} // namespace
} // namespace plumora
