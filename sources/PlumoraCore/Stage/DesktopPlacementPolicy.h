#pragma once

#include "PlumoraCore/Stage/DesktopCompanionDrag.h"

#include <vector>

namespace plumora {

// A closed range of floor progress; both bounds belong to it.
struct DesktopProgressBand
{
    double lower = 0;
    double upper = 0;

    bool contains(double progress) const { return lower <= progress && progress <= upper; }
    bool operator==(const DesktopProgressBand&) const = default;
};

// Picks the point of the floor a walk ends at, away from excluded bands.
namespace DesktopPlacementPolicy {

// Sorted by lower bound (stable), overlapping and touching bands merged.
std::vector<DesktopProgressBand> mergedBands(std::vector<DesktopProgressBand> bands);

// The wanted point clamped to 0...1 when it lies in no band and at least `minimumDistance` from
// `current`; otherwise the nearest point just outside a band (or a floor end), preferring the
// side the companion faces. When every fallback is excluded the clamped target is returned.
double nearestAllowed(double target, double current, DesktopCompanionFacing facing, double minimumDistance,
                      const std::vector<DesktopProgressBand>& bands);

// How far outside its band a fallback point lies.
inline constexpr double bandMargin = 0.001;

} // namespace DesktopPlacementPolicy

} // namespace plumora
