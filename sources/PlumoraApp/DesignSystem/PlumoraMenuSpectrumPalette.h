#pragma once

#include <QColor>
#include <QGradientStops>

#include <array>

namespace plumora {

// The nine-stop colour spectrum of highlights and the slider's track.
namespace PlumoraMenuSpectrumPalette {

struct Components
{
    double red;
    double green;
    double blue;
    double alpha;
};

struct Stop
{
    double location;
    Components components;
};

const std::array<Stop, 9>& stops();
// The spectrum's components at a position; positions outside 0...1 take the end stops.
Components interpolatedComponents(double position);
// The spectrum's colour with its opacity multiplied by `opacityMultiplier`, limited to 1.
QColor color(double position, double opacityMultiplier);
// One gradient stop per palette stop, opacities multiplied and limited to 1; drawn left to right.
QGradientStops gradientStops(double opacityMultiplier);

} // namespace PlumoraMenuSpectrumPalette

} // namespace plumora
