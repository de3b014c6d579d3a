#include "PlumoraApp/Voice/VoiceLevelBarsLook.h"

#include <algorithm>
#include <cmath>

namespace plumora::VoiceLevelBarsLook {

namespace {
constexpr std::array<double, 3> baseHeights{8, 13, 10};
constexpr std::array<double, 3> boosts{12, 7, 10};
constexpr double tallest = 20;
} // namespace

double shownLevel(double level, bool reduceMotion)
{
    if (reduceMotion || !(level > 0))
        return 0;
    return std::min(level, 1.0);
}

Bars bars(double level, bool reduceMotion)
{
    const double l = shownLevel(level, reduceMotion);
    Bars out;
    for (std::size_t i = 0; i < out.heights.size(); ++i)
        out.heights[i] = std::min(l * boosts[i] + baseHeights[i], tallest);
    out.opacity = reduceMotion ? 0.7 : std::min(1.8 * l, 0.5) + 0.5;
    return out;
}

} // namespace plumora::VoiceLevelBarsLook
