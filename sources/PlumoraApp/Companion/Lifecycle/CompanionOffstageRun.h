#pragma once

#include "PlumoraCore/Stage/DesktopCompanionDrag.h"

#include <optional>

namespace plumora {

// The run off the nearer edge of the stage (before a swap, at sign-out) and the way back in.
// Progress runs along the stage floor, 0 to 1; the exits lie just beyond it. Pure.
namespace CompanionOffstageRun {

// At or past the middle the companion leaves by the right edge.
inline constexpr double exitThreshold = 0.5;
inline constexpr double rightExitProgress = 1.22;
inline constexpr double leftExitProgress = -0.22;
// Seconds to run one stage width at the run variant's nominal speed.
inline constexpr double secondsPerStageWidth = 3.4;
inline constexpr double slowestVariantSpeed = 0.18;
inline constexpr double shortestRunSeconds = 1.35;
// Waited beyond the run before the figure counts as gone.
inline constexpr double settleMarginSeconds = 0.1;

struct Exit
{
    bool rightEdge = true;

    double targetProgress() const { return rightEdge ? rightExitProgress : leftExitProgress; }
    // Facing while running out.
    DesktopCompanionFacing exitFacing() const
    {
        return rightEdge ? DesktopCompanionFacing::right : DesktopCompanionFacing::left;
    }
    // Facing of a newcomer entering from this edge.
    DesktopCompanionFacing entryFacing() const
    {
        return rightEdge ? DesktopCompanionFacing::left : DesktopCompanionFacing::right;
    }
};

Exit exitFor(double progress);
// Seconds to run from `progress` to `target` with the run variant of `variantSpeed` (none: no
// variant), never under the shortest run.
double runSeconds(double progress, double target, std::optional<double> variantSpeed);

} // namespace CompanionOffstageRun

} // namespace plumora
