#pragma once

#include <optional>

namespace plumora {

// When a view on its own clock next asks its figure for a pose. A figure that moves slowly shows
// a new picture only once it has moved a visible step, so the view need not look every refresh:
// from how far the pose went since the frame it is measured from, the speed tells when the
// next step is due. Unknown motion (a new clip, a fade, a swapped attachment) looks again after
// one frame; a figure holding still after the rest interval, so motion that starts within a
// clip is seen soon.
struct NativeSpineLookPacing
{
    double frameInterval = 1.0 / 30.0; // seconds; the shortest wait
    double restInterval = 0.25;        // seconds; the longest wait
    float stillWithin = 0;             // pixels: moves below this draw nothing
};

// Seconds to wait after a look that found the pose `displacement` pixels from the frame it is
// measured from (the frame drawn before when `drawn`, else the last drawn one), taken
// `sinceReference` seconds ago.
double nativeSpineNextLookDelay(const NativeSpineLookPacing& pacing, std::optional<float> displacement,
                                bool drawn, double sinceReference);

} // namespace plumora
