#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <algorithm>
#include <cmath>

namespace plumora {

double DesktopTravelPlan::secondsPerStageWidth(DesktopTravelPace pace)
{
    switch (pace) {
    case DesktopTravelPace::walk:
        return 6.6;
    case DesktopTravelPace::trot:
        return 5.0;
    case DesktopTravelPace::run:
        return 3.4;
    }
    return 6.6;
}

double DesktopTravelPlan::travelDuration(double distance, DesktopTravelPace pace,
                                         std::optional<double> variantSpeed, double varianceFactor)
{
    const double speedFactor = variantSpeed ? std::max(slowestVariantSpeed, *variantSpeed) : 1.0;
    const double seconds = std::abs(distance) * secondsPerStageWidth(pace) / speedFactor *
                           std::max(smallestVarianceFactor, varianceFactor);
    return std::max(shortestDuration, seconds);
}

} // namespace plumora
