#include "PlumoraCore/Stage/DesktopThrowSimulation.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {
// The per-frame factors are given per 1/60 s.
constexpr double kFramesPerSecond = 60;
// A grounded figure this far above its floor is no longer standing on it.
constexpr double kStandingTolerance = 1;
} // namespace

DesktopThrowSimulation DesktopThrowSimulation::launchedFrom(const DesktopThrowLaunch& launch)
{
    DesktopThrowSimulation simulation;
    simulation.configuration = launch.configuration;
    simulation.x = launch.x;
    simulation.lift = launch.lift;
    simulation.peakLift = launch.peakLift;
    simulation.velocityX = launch.velocityX;
    simulation.throwVelocityY = launch.throwVelocityY;
    return simulation;
}

DesktopThrowSimulation::TickResult DesktopThrowSimulation::step(double deltaTime, double floorHeight)
{
    const double scaled = deltaTime * configuration.timeScale;
    const double frames = kFramesPerSecond * scaled;
    if (scaled <= 0)
        return {isGrounded ? TickKind::sliding : TickKind::airborne, 0};
    if (isGrounded && lift > floorHeight + kStandingTolerance) {
        isGrounded = false;
        fallTime = 0;
    }
    if (isGrounded)
        return stepGrounded(scaled, frames, floorHeight);
    return stepAirborne(scaled, frames, floorHeight);
}

DesktopThrowSimulation::TickResult DesktopThrowSimulation::stepGrounded(double scaled, double frames,
                                                                        double floorHeight)
{
    lift = floorHeight;
    velocityX *= std::pow(configuration.groundFrictionPerFrame, frames);
    if (std::abs(velocityX) < configuration.slideStopSpeed) {
        velocityX = 0;
        return {TickKind::settled, 0};
    }
    x += velocityX * scaled;
    return {TickKind::sliding, 0};
}

DesktopThrowSimulation::TickResult DesktopThrowSimulation::stepAirborne(double scaled, double frames,
                                                                        double floorHeight)
{
    const double drag = std::pow(configuration.throwDragPerFrame, frames);
    throwVelocityY = (throwVelocityY - configuration.throwGravity * scaled) * drag;
    velocityX *= drag;
    fallTime += scaled;
    const double ramp =
        configuration.rampDuration > 0 ? std::clamp(fallTime / configuration.rampDuration, 0.0, 1.0) : 1.0;
    const double gravityShare =
        configuration.initialGravityFactor + (1 - configuration.initialGravityFactor) * ramp * ramp * ramp;
    gravityVelocityY = std::max(gravityVelocityY - gravityShare * configuration.rampGravity * scaled,
                                -configuration.pluginTerminalVelocity);
    x += velocityX * scaled;
    const double nextLift = lift + scaled * (throwVelocityY + gravityVelocityY);
    if (nextLift > floorHeight) {
        lift = nextLift;
        peakLift = std::max(peakLift, lift);
        return {TickKind::airborne, 0};
    }

    lift = floorHeight;
    const double impact = std::abs(throwVelocityY + gravityVelocityY);
    throwVelocityY = 0;
    const bool firstContact = !hasTouchedDown;
    hasTouchedDown = true;
    if (std::abs(gravityVelocityY) > configuration.bounceMinimumImpactSpeed &&
        configuration.bounceFactor > 0) {
        gravityVelocityY = std::abs(gravityVelocityY) * configuration.bounceFactor;
        if (firstContact)
            return {TickKind::bounced, impact};
        return {TickKind::airborne, 0};
    }
    isGrounded = true;
    gravityVelocityY = 0;
    fallTime = 0;
    if (firstContact)
        return {TickKind::touchedDown, impact};
    return {TickKind::sliding, 0};
}

} // namespace plumora
