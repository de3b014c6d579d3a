#pragma once

#include "PlumoraCore/Stage/DesktopThrowLaunch.h"

namespace plumora {

// The flight of the companion after a release, one step at a time: a launch velocity slowed by
// its own gravity and drag, a fall whose gravity ramps up to full strength, one small bounce on
// a hard first contact, then a slide along the floor that friction stops. Points and seconds;
// lift grows upward from the stage floor. Pure.
struct DesktopThrowSimulation
{
    enum class TickKind { touchedDown, bounced, airborne, sliding, settled };

    // What one step did. The impact speed (points per second) is set only for the first contact.
    struct TickResult
    {
        TickKind kind = TickKind::airborne;
        double impactSpeed = 0;

        bool operator==(const TickResult&) const = default;
        // The first contact with the floor, with or without a bounce.
        bool isFirstContact() const { return kind == TickKind::touchedDown || kind == TickKind::bounced; }
    };

    DesktopThrowConfiguration configuration;
    double x = 0;
    double lift = 0;
    double velocityX = 0;
    bool isGrounded = false;
    double peakLift = 0;
    double throwVelocityY = 0;
    double gravityVelocityY = 0;
    double fallTime = 0;
    bool hasTouchedDown = false;

    bool operator==(const DesktopThrowSimulation&) const = default;

    // In the air where the launch placed it, no fall speed yet.
    static DesktopThrowSimulation launchedFrom(const DesktopThrowLaunch& launch);

    // Advances by `deltaTime` seconds (scaled by the configuration) over a floor `floorHeight`
    // points high. A figure resting more than a point above a lower floor falls again.
    TickResult step(double deltaTime, double floorHeight);

private:
    TickResult stepGrounded(double scaled, double frames, double floorHeight);
    TickResult stepAirborne(double scaled, double frames, double floorHeight);
};

} // namespace plumora
