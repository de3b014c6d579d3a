#pragma once

#include <QSizeF>

#include <optional>

namespace plumora {

// The constants the flight simulation runs with. Speeds are points per second, times seconds;
// the per-frame factors are per 1/60 s.
struct DesktopThrowConfiguration
{
    // Multiplies every time step.
    double timeScale = 2.0;
    // Slows the launch velocity; a plain drop has none.
    double throwGravity = 600;
    double throwDragPerFrame = 0.95;
    // Gravity of the fall, ramped from `initialGravityFactor` of it to all of it over
    // `rampDuration`.
    double rampGravity = 600;
    double initialGravityFactor = 0.06;
    double rampDuration = 0.55;
    double pluginTerminalVelocity = 750;
    // Share of the impact speed a bounce keeps; slower impacts do not bounce.
    double bounceFactor = 0.12;
    double bounceMinimumImpactSpeed = 50;
    double groundFrictionPerFrame = 0.85;
    // The slide along the floor stops below this speed.
    double slideStopSpeed = 5.0;

    bool operator==(const DesktopThrowConfiguration&) const = default;
};

// How the user let go of the companion.
struct DesktopThrowRelease
{
    // A throw rather than a plain drop.
    bool thrown = false;
    // Stage progress per second.
    double horizontalVelocity = 0;
    // Points per second, positive upward.
    double releaseVerticalVelocity = 0;
    // The least upward speed a throw starts with, in points per second.
    double minimumVerticalVelocity = 0;
    QSizeF stageSize;
    QSizeF avatarSize;
};

// The start of a flight after a release: the simulation's constants and initial state, and the
// timings around it. The simulation starts in the air, with no fall speed and no touchdown yet.
struct DesktopThrowLaunch
{
    DesktopThrowConfiguration configuration;
    // Points along the stage from its left end, and height above the floor.
    double x = 0;
    double lift = 0;
    double velocityX = 0;
    double throwVelocityY = 0;
    double peakLift = 0;
    // The stage width progress maps onto, never below 1.
    double width = 1;
    // The downward part of the release speed, never negative.
    double downwardSpeed = 0;
    // How long the launch animation plays before the glide takes over.
    double launchHoldSeconds = 0;

    bool operator==(const DesktopThrowLaunch&) const = default;

    // `launchAnimationDuration` is the launch clip's length in the loaded scene, none without a
    // scene.
    static DesktopThrowLaunch plan(const DesktopThrowRelease& release, double startProgress, double lift,
                                   std::optional<double> launchAnimationDuration);

    // A throw keeps about half of the release speed, but one let go upward (or level) starts with
    // at least half of the minimum upward speed.
    static double thrownVelocityY(double releaseVerticalVelocity, double minimumVerticalVelocity);
    // A dropped companion starts falling at 9 to 48 points per second, or not at all when it was
    // let go without downward speed.
    static double droppedVelocityY(double downwardSpeed);
    // The launch clip's length held within 0.16 to 0.56 s; 0.28 s without a scene.
    static double launchHold(std::optional<double> launchAnimationDuration);
    // How long autonomy leaves the companion alone after the release.
    static double interactionHoldSeconds(bool thrown) { return thrown ? 4.8 : 3.8; }
};

} // namespace plumora
