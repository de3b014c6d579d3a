#include "PlumoraApp/Desktop/Locomotion/DesktopDockHopTiming.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

// The lead-in before the flight when there is no take-off clip.
constexpr double kAirborneLeadIn = 0.14;
constexpr double kShortestFlight = 0.12;

double hopClamp(double value, double low, double high)
{
    return std::max(low, std::min(high, value));
}

} // namespace

DesktopDockHopTiming DesktopDockHopTiming::make(const Inputs& inputs)
{
    const auto& tuning = inputs.tuning;
    const auto manifestValue = [&inputs](std::optional<double> CompanionDockHopTuningManifest::*field) {
        return inputs.manifest ? (*inputs.manifest).*field : std::nullopt;
    };

    DesktopDockHopTiming timing;
    const double speedValue =
        tuning ? tuning->speed : manifestValue(&CompanionDockHopTuningManifest::speed).value_or(1.0);
    // Durations divide by the speed and the clips play at it; 0 or less counts as 1 for both.
    timing.speed = speedValue > 0 ? float(speedValue) : 1.0f;
    const double divisor = double(timing.speed);
    const double takeoffHold = tuning
                                   ? tuning->takeoffHold
                                   : manifestValue(&CompanionDockHopTuningManifest::takeoffHold).value_or(0);
    const double airborneHold =
        tuning ? tuning->airborneHold
               : manifestValue(&CompanionDockHopTuningManifest::airborneHold).value_or(0);
    const double landingHold = tuning
                                   ? tuning->landingHold
                                   : manifestValue(&CompanionDockHopTuningManifest::landingHold).value_or(0);

    timing.airborneDivisor = !inputs.hasTakeoffClip ? double(timing.speed) : 1.0;
    const double window = std::max(airborneHold, inputs.airborneClipHold / timing.airborneDivisor);
    timing.airborneWindow = inputs.hasTakeoffClip
                                ? window
                                : kAirborneLeadIn + std::max(kShortestFlight, window - kAirborneLeadIn);

    if (inputs.hasTakeoffClip) {
        const double takeoff =
            inputs.takeoffClipDuration ? hopClamp(*inputs.takeoffClipDuration, 0.1, 4) : 0.36;
        timing.takeoffWait = std::max(takeoffHold, takeoff / divisor);
    } else {
        timing.takeoffWait = kAirborneLeadIn;
    }
    if (inputs.hasLandingClip) {
        const double landing =
            inputs.landingClipDuration ? hopClamp(*inputs.landingClipDuration, 0.1, 4) : 0.3;
        timing.landingWait = std::max(landingHold, landing / divisor);
    }

    const double flight =
        inputs.hasTakeoffClip ? window : std::max(kShortestFlight, window - kAirborneLeadIn);
    const double rise = inputs.targetLift - inputs.fromLift;
    if (rise > 0) {
        std::optional<double> apex = tuning ? std::optional<double>(tuning->apexBoost)
                                            : manifestValue(&CompanionDockHopTuningManifest::apexBoost);
        timing.apexBoost = apex ? std::max(0.0, *apex) : hopClamp(0.28 * rise, 0, 40);
        timing.flightDuration = flight;
        timing.accelerates = false;
    } else {
        timing.apexBoost = 0;
        timing.accelerates = true;
        if (std::abs(rise) <= 1) {
            timing.flightDuration = 0;
        } else {
            const std::optional<double> descent =
                tuning ? std::optional<double>(tuning->descentDuration)
                       : manifestValue(&CompanionDockHopTuningManifest::descentDuration);
            timing.flightDuration = descent ? hopClamp(*descent, 0.2, 0.9) : hopClamp(flight, 0.32, 0.54);
        }
    }
    return timing;
}

} // namespace plumora
