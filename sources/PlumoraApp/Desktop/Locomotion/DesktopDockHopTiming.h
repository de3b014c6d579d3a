#pragma once

#include "PlumoraApp/Desktop/Locomotion/DesktopJumpLabValues.h"
#include "PlumoraCompanionKit/Models/CompanionAnimationVariants.h"

#include <optional>

namespace plumora {

// The timing of one Dock hop, worked out before it starts: how long each phase waits, how long
// the lift flies and how high it arcs. Pure; the hop plays it.
struct DesktopDockHopTiming
{
    // What the timing is worked out from.
    struct Inputs
    {
        double fromLift = 0;
        double targetLift = 0;
        // The jump lab's values, which replace the variant's "dockHop" section.
        std::optional<DesktopJumpLabValues> tuning;
        // The variant's "dockHop" section, read only without a tuning.
        std::optional<CompanionDockHopTuningManifest> manifest;
        bool hasTakeoffClip = false;
        bool hasLandingClip = false;
        // The airborne clip's hold (its duration, at most 4 s; 0.24 s without one).
        double airborneClipHold = 0.24;
        // The scene's durations of the take-off and landing clips; none without a scene.
        std::optional<double> takeoffClipDuration;
        std::optional<double> landingClipDuration;
    };

    // The jump clips' time scale: the tuned speed, or 1 when that is 0 or less (or no number),
    // which would freeze the clips or run them backwards.
    float speed = 1;
    // What the airborne clip's hold is divided by: the speed without a take-off clip (when
    // positive), else 1.
    double airborneDivisor = 1;
    // Seconds the airborne pose fills.
    double airborneWindow = 0;
    // Waits after starting the take-off (or the airborne pose without one) and the landing.
    double takeoffWait = 0;
    double landingWait = 0;
    // The lift's animation.
    double flightDuration = 0;
    double apexBoost = 0;
    bool accelerates = false;

    bool operator==(const DesktopDockHopTiming&) const = default;

    static DesktopDockHopTiming make(const Inputs& inputs);
};

} // namespace plumora
