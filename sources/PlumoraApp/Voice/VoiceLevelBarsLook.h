#pragma once

#include <array>

namespace plumora::VoiceLevelBarsLook {

// The three green bars of the voice pill, from the raw microphone level. Reduce motion holds
// them still at their resting heights.
struct Bars
{
    std::array<double, 3> heights;
    double opacity = 0.5;
};

// The level the bars show: clamped to 0…1, 0 with reduce motion (and for a level that is not
// a number).
double shownLevel(double level, bool reduceMotion);
Bars bars(double level, bool reduceMotion);

} // namespace plumora::VoiceLevelBarsLook
