#pragma once

#include <optional>

namespace plumora {

// When a view on its own clock next asks its figure for a pose. A figure that moves slowly shows
// a new picture only once it has moved a visible step, so the view need not look every refresh:
// from how far the pose went since the frame it is measured from, the speed tells when the
// next step is due. Unknown motion (a new clip, a fade, a swapped attachment) looks again after
// one frame; a figure holding still after the rest interval, so motion that starts within a
// clip is seen soon. Slow motion (a breathing idle) steps at most at the slow rate: its steps
// stay within a pixel or two, which a person cannot tell from a smoother rate, and every
// frame spared is a wake-up spared.
struct NativeSpineLookPacing
{
    double frameInterval = 1.0 / 30.0; // seconds; the shortest wait
    double restInterval = 0.25;        // seconds; the longest wait
    float stillWithin = 0;             // pixels: moves below this draw nothing
    double slowFrameInterval = 0;      // seconds; the shortest wait for slow motion (0: none)
    double slowBelow = 0;              // pixels a second: motion slower than this is slow
};

// A pose sampled on a grid of its clips' time moves only at the grid's points: a look between
// two points finds what the look before found.
struct NativeSpineLookGrid
{
    double heldFor = 0;     // seconds until the pose reaches its next point
    double step = 0;        // seconds between points
    bool samePoint = false; // the look found the point of the look before
};

// Seconds to wait after a look that found the pose `displacement` pixels from the frame it is
// measured from (the frame drawn before when `drawn`, else the last drawn one), taken
// `sinceReference` seconds ago. `passedOverBefore`: what the look before found when it drew
// nothing either; a pose that got no farther from the last drawn frame since is holding still
// (it may have come to rest just short of a visible step). With a `grid`, the look comes just
// after a point, the first one at or after the wait's end (the last one before it when the wait
// is a rest): between points nothing can show. A look that found the point of the look before saw
// nothing either way and looks again at the next point.
double nativeSpineNextLookDelay(const NativeSpineLookPacing& pacing, std::optional<float> displacement,
                                bool drawn, double sinceReference,
                                std::optional<float> passedOverBefore = std::nullopt,
                                std::optional<NativeSpineLookGrid> grid = std::nullopt);

// Whether the pacing holds such a look to the slow rate: a view then samples the pose on the
// grid of that rate.
bool nativeSpineLookIsSlow(const NativeSpineLookPacing& pacing, std::optional<float> displacement,
                           double sinceReference);

} // namespace plumora
