#include "PlumoraApp/DesignSystem/PlumoraMenuLiquidGlassSliderMath.h"

#include <algorithm>

namespace plumora {

namespace {

constexpr double kThumb = PlumoraMenuLiquidGlassSliderGeometry::thumbDiameter;

double stepFor(double lower, double upper)
{
    const double span = upper - lower;
    return span > 0 ? span / 20 : 0.05;
}

} // namespace

PlumoraMenuLiquidGlassSliderGeometry PlumoraMenuLiquidGlassSliderGeometry::forWidth(double width,
                                                                                    double fraction)
{
    PlumoraMenuLiquidGlassSliderGeometry geometry;
    geometry.usableWidth = std::max(width, kThumb);
    geometry.travel = std::max(1.0, geometry.usableWidth - kThumb);
    geometry.thumbCenterX = fraction * geometry.travel + kThumb / 2;
    geometry.fillWidth = std::max(0.0, geometry.thumbCenterX - kThumb / 2);
    return geometry;
}

namespace PlumoraMenuLiquidGlassSliderMath {

double fraction(double value, double lower, double upper)
{
    const double span = upper - lower;
    if (!(span > 0))
        return 0;
    return std::clamp((value - lower) / span, 0.0, 1.0);
}

std::optional<double> valueAt(double x, double width, double lower, double upper)
{
    const double span = upper - lower;
    if (!(span > 0))
        return std::nullopt;
    const double usable = std::max(width, kThumb);
    const double r = kThumb / 2;
    // Raised first, then lowered: a control narrower than the thumb still answers.
    const double clamped = std::min(std::max(x, r), usable - r);
    return lower + span * ((clamped - r) / std::max(1.0, usable - kThumb));
}

// Held with min and max, not a clamp: an inverted range still steps without failing.
double incremented(double value, double lower, double upper)
{
    return std::min(value + stepFor(lower, upper), upper);
}

double decremented(double value, double lower, double upper)
{
    return std::max(value - stepFor(lower, upper), lower);
}

} // namespace PlumoraMenuLiquidGlassSliderMath

} // namespace plumora
