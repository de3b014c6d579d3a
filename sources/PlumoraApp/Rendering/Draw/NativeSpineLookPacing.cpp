#include "PlumoraApp/Rendering/Draw/NativeSpineLookPacing.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

// A look at a grid point comes this long after it, so a clock that reads a hair early, or track
// times rounded to floats, still find the point reached.
constexpr double kLookPastGridPoint = 0.001;
// Waits within this of a point count as reaching it (the clock's and the floats' rounding).
constexpr double kSamePointWithin = 1e-9;

// When the next look is due off a grid: `due` when the figure will have moved a visible step (or
// the rest, or the next frame), `wait` the same held back to the slow rate.
struct LookDue
{
    double due;
    double wait;
};

LookDue lookDueOffGrid(const NativeSpineLookPacing& pacing, std::optional<float> displacement, bool drawn,
                       double sinceReference, std::optional<float> passedOverBefore)
{
    const double shortest = pacing.frameInterval;
    const double longest = std::max(pacing.restInterval, shortest);
    if (!displacement || !(pacing.stillWithin > 0) || !(sinceReference > 0))
        return {shortest, shortest};
    if (*displacement <= 0 || (!drawn && passedOverBefore && *displacement <= *passedOverBefore))
        return {longest, longest};
    const double speed = *displacement / sinceReference;
    const double remaining =
        drawn ? pacing.stillWithin : std::max(0.0, double(pacing.stillWithin) - *displacement);
    const double wait = remaining / speed;
    if (!std::isfinite(wait))
        return {shortest, shortest};
    const double slowest = speed < pacing.slowBelow ? std::min(pacing.slowFrameInterval, longest) : 0.0;
    return {std::clamp(wait, shortest, longest), std::clamp(wait, std::max(shortest, slowest), longest)};
}

} // namespace

double nativeSpineNextLookDelay(const NativeSpineLookPacing& pacing, std::optional<float> displacement,
                                bool drawn, double sinceReference, std::optional<float> passedOverBefore,
                                std::optional<NativeSpineLookGrid> grid)
{
    const LookDue look = lookDueOffGrid(pacing, displacement, drawn, sinceReference, passedOverBefore);
    if (!grid || !std::isfinite(grid->heldFor) || !(grid->heldFor >= 0))
        return look.wait;
    const double next = grid->heldFor + kLookPastGridPoint;
    if (grid->samePoint && !drawn)
        return std::max(pacing.frameInterval, next);
    if (!(grid->step > 0))
        return std::max(pacing.frameInterval, next);
    const auto pointsTo = [&](double time, auto round) {
        return time > next ? next + round((time - next) / grid->step) * grid->step : next;
    };
    // A look between two points finds the pose of the point before: the step due is seen at the
    // first point at or after it, the slow rate is kept by the last point before its wait ends
    // (the points are that far apart), and a rest ends at the last point before its length.
    const double atStep =
        pointsTo(look.due, [](double points) { return std::ceil(points - kSamePointWithin); });
    const double atSlowRate =
        pointsTo(look.wait, [](double points) { return std::floor(points + kSamePointWithin); });
    const double longest = std::max(pacing.restInterval, pacing.frameInterval);
    double at = std::max(atStep, atSlowRate);
    if (at > longest + kSamePointWithin)
        at = pointsTo(longest, [](double points) { return std::floor(points + kSamePointWithin); });
    return std::max(pacing.frameInterval, at);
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
