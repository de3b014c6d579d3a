#pragma once

#include <optional>

namespace plumora {

// Where the slider's thumb and fill sit, and the value a pointer position or an accessibility
// adjustment gives. The value is continuous; only the accessibility adjustment steps, by a
// twentieth of the range.
struct PlumoraMenuLiquidGlassSliderGeometry
{
    static constexpr double shellHeight = 34;
    static constexpr double trackHeight = 8;
    static constexpr double thumbDiameter = 26;

    double usableWidth = thumbDiameter;
    double travel = 1;
    double thumbCenterX = thumbDiameter / 2;
    double fillWidth = 0;

    static PlumoraMenuLiquidGlassSliderGeometry forWidth(double width, double fraction);
};

namespace PlumoraMenuLiquidGlassSliderMath {

// (value − lower) / span held to 0…1; 0 for an empty or inverted range.
double fraction(double value, double lower, double upper);
// The value under horizontal position `x` of a control `width` wide; nothing for an empty or
// inverted range. The half-thumb at each end maps to the bounds.
std::optional<double> valueAt(double x, double width, double lower, double upper);
// One accessibility step up or down, held within the bounds.
double incremented(double value, double lower, double upper);
double decremented(double value, double lower, double upper);

} // namespace PlumoraMenuLiquidGlassSliderMath

} // namespace plumora
