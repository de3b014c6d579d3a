#include "PlumoraApp/Rendering/Draw/NativeSpineLookPacing.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

// A look at a grid point comes this long after it, so a clock that reads a hair early, or track
// times rounded to floats, still find the point reached.
constexpr double kLookPastGridPoint = 0.001;

double lookDelayOffGrid(const NativeSpineLookPacing& pacing, std::optional<float> displacement, bool drawn,
                        double sinceReference, std::optional<float> passedOverBefore)
{
    const double shortest = pacing.frameInterval;
    const double longest = std::max(pacing.restInterval, shortest);
    if (!displacement || !(pacing.stillWithin > 0) || !(sinceReference > 0))
        return shortest;
    if (*displacement <= 0 || (!drawn && passedOverBefore && *displacement <= *passedOverBefore))
        return longest;
    const double speed = *displacement / sinceReference;
    const double remaining =
        drawn ? pacing.stillWithin : std::max(0.0, double(pacing.stillWithin) - *displacement);
    const double wait = remaining / speed;
    if (!std::isfinite(wait))
        return shortest;
    const double slowest = speed < pacing.slowBelow ? std::min(pacing.slowFrameInterval, longest) : 0.0;
    return std::clamp(wait, std::max(shortest, slowest), longest);
}

} // namespace

double nativeSpineNextLookDelay(const NativeSpineLookPacing& pacing, std::optional<float> displacement,
                                bool drawn, double sinceReference, std::optional<float> passedOverBefore,
                                std::optional<NativeSpineLookGrid> grid)
{
    const double wait = lookDelayOffGrid(pacing, displacement, drawn, sinceReference, passedOverBefore);
    if (!grid || !std::isfinite(grid->heldFor) || !(grid->heldFor >= 0))
        return wait;
    const double next = grid->heldFor + kLookPastGridPoint;
    if (grid->samePoint && !drawn)
        return std::max(pacing.frameInterval, next);
    // The pose the wait's end would find is that of the last point before it.
    const double pointsAfterNext =
        grid->step > 0 && wait > next ? std::floor((wait - next) / grid->step) : 0.0;
    return std::max(pacing.frameInterval, next + pointsAfterNext * grid->step);
}

bool nativeSpineLookIsSlow(const NativeSpineLookPacing& pacing, std::optional<float> displacement,
                           double sinceReference)
{
    if (!displacement || !(pacing.stillWithin > 0) || !(sinceReference > 0) ||
        !(pacing.slowFrameInterval > 0))
        return false;
    const double speed = *displacement / sinceReference;
    return std::isfinite(speed) && speed < pacing.slowBelow;
}

} // namespace plumora
