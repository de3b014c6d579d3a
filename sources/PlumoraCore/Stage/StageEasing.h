#pragma once

#include <algorithm>
#include <cmath>

namespace plumora::StageEasing {

// Clamps to [lo, hi] taking the lower bound first, so the upper bound wins on an empty range.
inline double clamp(double value, double lo, double hi)
{
    return std::min(std::max(value, lo), hi);
}

// x² × (3 − 2x) of x clamped to 0...1; a value that is not a number counts as 1.
inline double smoothstep(double x)
{
    const double c = std::isnan(x) ? 1.0 : clamp(x, 0, 1);
    return c * c * (3 - 2 * c);
}

// Progress through the window [lo, hi] at t, eased; a window whose ends are equal is a step at
// its end.
inline double windowProgress(double t, double lo, double hi)
{
    if (lo == hi)
        return t >= hi ? 1.0 : 0.0;
    return smoothstep((t - lo) / (hi - lo));
}

} // namespace plumora::StageEasing
