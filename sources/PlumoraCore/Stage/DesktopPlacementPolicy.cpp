#include "PlumoraCore/Stage/DesktopPlacementPolicy.h"

#include <algorithm>
#include <cmath>

namespace plumora::DesktopPlacementPolicy {

namespace {

double clampPlacementUnit(double value)
{
    return std::min(std::max(value, 0.0), 1.0);
}

bool insideAnyBand(double progress, const std::vector<DesktopProgressBand>& bands)
{
    return std::any_of(bands.begin(), bands.end(),
                       [progress](const DesktopProgressBand& band) { return band.contains(progress); });
}

} // namespace

std::vector<DesktopProgressBand> mergedBands(std::vector<DesktopProgressBand> bands)
{
    std::stable_sort(
        bands.begin(), bands.end(),
        [](const DesktopProgressBand& a, const DesktopProgressBand& b) { return a.lower < b.lower; });
    std::vector<DesktopProgressBand> merged;
    for (const DesktopProgressBand& band : bands) {
        if (!merged.empty() && band.lower <= merged.back().upper)
            merged.back().upper = std::max(merged.back().upper, band.upper);
        else
            merged.push_back(band);
    }
    return merged;
}

double nearestAllowed(double target, double current, DesktopCompanionFacing facing, double minimumDistance,
                      const std::vector<DesktopProgressBand>& bands)
{
    const std::vector<DesktopProgressBand> merged = mergedBands(bands);
    const double t = clampPlacementUnit(target);
    if (!insideAnyBand(t, merged) && std::abs(t - current) >= minimumDistance)
        return t;

    std::vector<double> candidates{0.0, 1.0};
    for (const DesktopProgressBand& band : merged) {
        candidates.push_back(clampPlacementUnit(band.lower - bandMargin));
        candidates.push_back(clampPlacementUnit(band.upper + bandMargin));
    }
    std::vector<double> allowed;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(allowed),
                 [&merged](double candidate) { return !insideAnyBand(candidate, merged); });
    std::vector<double> far;
    std::copy_if(allowed.begin(), allowed.end(), std::back_inserter(far),
                 [&](double candidate) { return std::abs(candidate - current) >= minimumDistance; });
    const std::vector<double>& pool = far.empty() ? allowed : far;
    if (pool.empty())
        return t;

    const auto [smallest, largest] = std::minmax_element(pool.begin(), pool.end());
    if (facing == DesktopCompanionFacing::right) {
        std::optional<double> ahead;
        for (double candidate : pool)
            if (candidate >= t && (!ahead || candidate < *ahead))
                ahead = candidate;
        return ahead.value_or(*largest);
    }
    std::optional<double> behind;
    for (double candidate : pool)
        if (candidate <= t && (!behind || candidate > *behind))
            behind = candidate;
    return behind.value_or(*smallest);
}

} // namespace plumora::DesktopPlacementPolicy
