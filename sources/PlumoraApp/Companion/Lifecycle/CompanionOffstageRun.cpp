#include "PlumoraApp/Companion/Lifecycle/CompanionOffstageRun.h"

#include <algorithm>
#include <cmath>

namespace plumora::CompanionOffstageRun {

Exit exitFor(double progress)
{
    return Exit{progress >= exitThreshold};
}

double runSeconds(double progress, double target, std::optional<double> variantSpeed)
{
    const double distance = std::abs(target - progress);
    const double nominal = distance == 0 ? 0 : secondsPerStageWidth * distance;
    const double divisor = variantSpeed ? std::max(slowestVariantSpeed, *variantSpeed) : 1.0;
    return std::max(shortestRunSeconds, nominal / divisor);
}

} // namespace plumora::CompanionOffstageRun
