#include "PlumoraCore/Stage/DesktopThrowLaunch.h"

#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <algorithm>

namespace plumora {

namespace {
constexpr double kThrowVelocityShare = 0.48;
constexpr double kMinimumUpwardShare = 0.5;
constexpr double kDropSpeedShare = 0.22;
constexpr double kDropSpeedFloor = 18;
constexpr double kDropSpeedCeiling = 96;
constexpr double kDropStartShare = 0.5;
constexpr double kDropSlowestStart = 9;
constexpr double kLaunchDurationWithoutScene = 0.28;
constexpr double kShortestLaunchHold = 0.16;
constexpr double kLongestLaunchHold = 0.56;
} // namespace

double DesktopThrowLaunch::thrownVelocityY(double releaseVerticalVelocity, double minimumVerticalVelocity)
{
    const double velocity = releaseVerticalVelocity * kThrowVelocityShare;
    const double minimumUpward = minimumVerticalVelocity * kMinimumUpwardShare;
    if (releaseVerticalVelocity >= 0 && velocity <= minimumUpward)
        return minimumUpward;
    return velocity;
}

double DesktopThrowLaunch::droppedVelocityY(double downwardSpeed)
{
    if (downwardSpeed <= 0)
        return 0;
    const double scaled = kDropSpeedShare * downwardSpeed;
    if (scaled > kDropSpeedFloor)
        return -kDropStartShare * std::min(kDropSpeedCeiling, scaled);
    return -kDropSlowestStart;
}

double DesktopThrowLaunch::launchHold(std::optional<double> launchAnimationDuration)
{
    return std::clamp(launchAnimationDuration.value_or(kLaunchDurationWithoutScene), kShortestLaunchHold,
                      kLongestLaunchHold);
}

DesktopThrowLaunch DesktopThrowLaunch::plan(const DesktopThrowRelease& release, double startProgress,
                                            double lift, std::optional<double> launchAnimationDuration)
{
    DesktopThrowLaunch launch;
    launch.width = std::max(1.0, DesktopStageMath::availableWidth(release.stageSize, release.avatarSize));
    launch.downwardSpeed = std::max(0.0, -release.releaseVerticalVelocity);
    launch.x = startProgress * launch.width;
    launch.lift = lift;
    launch.peakLift = lift;
    if (release.thrown) {
        launch.velocityX = release.horizontalVelocity * launch.width * kThrowVelocityShare;
        launch.throwVelocityY =
            thrownVelocityY(release.releaseVerticalVelocity, release.minimumVerticalVelocity);
        launch.configuration.throwGravity = 600;
    } else {
        launch.velocityX = release.horizontalVelocity * launch.width;
        launch.throwVelocityY = droppedVelocityY(launch.downwardSpeed);
        launch.configuration.throwGravity = 0;
    }
    launch.launchHoldSeconds = launchHold(launchAnimationDuration);
    return launch;
}

} // namespace plumora
