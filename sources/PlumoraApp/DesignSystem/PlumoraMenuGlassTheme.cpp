#include "PlumoraApp/DesignSystem/PlumoraMenuGlassTheme.h"

#include "PlumoraApp/DesignSystem/PlumoraMenuSpectrumPalette.h"

#include <algorithm>

namespace plumora {

namespace GlassMath {

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

double smoothstep(double e0, double e1, double x)
{
    const double u = clamp01((x - e0) / (e1 - e0));
    return u * u * (3 - 2 * u);
}

QColor lerp(const QColor& from, const QColor& to, double t)
{
    const auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

QColor rgba(double red, double green, double blue, double alpha)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

QColor withOpacity(const QColor& colour, double opacity)
{
    QColor result = colour;
    result.setAlphaF(float(clamp01(colour.alphaF() * opacity)));
    return result;
}

} // namespace GlassMath

namespace {

// Roles are computed on every read: mix plain numbers and build one QColor at the end.
struct Rgba
{
    double red;
    double green;
    double blue;
    double alpha;
};

QColor lerp(const Rgba& from, const Rgba& to, double t)
{
    return QColor::fromRgbF(
        float(from.red + (to.red - from.red) * t), float(from.green + (to.green - from.green) * t),
        float(from.blue + (to.blue - from.blue) * t), float(from.alpha + (to.alpha - from.alpha) * t));
}

constexpr Rgba rgba(double red, double green, double blue, double alpha)
{
    return {red, green, blue, alpha};
}

} // namespace

double PlumoraMenuGlassTheme::contrastTransition() const
{
    return std::max(GlassMath::smoothstep(0.82, 0.98, depth), minimumContrastTransition);
}

PlumoraMenuGlassTheme::ColorScheme PlumoraMenuGlassTheme::colorScheme() const
{
    return contrastTransition() >= 0.5 ? ColorScheme::dark : ColorScheme::light;
}

QColor PlumoraMenuGlassTheme::primaryText() const
{
    return lerp(rgba(0.11, 0.13, 0.18, 0.98), rgba(0.96, 0.97, 0.99, 0.98), contrastTransition());
}

QColor PlumoraMenuGlassTheme::secondaryText() const
{
    return lerp(rgba(0.24, 0.28, 0.36, 0.90), rgba(0.80, 0.84, 0.91, 0.90), contrastTransition());
}

QColor PlumoraMenuGlassTheme::activeText() const
{
    return lerp(rgba(0.10, 0.12, 0.18, 0.96), rgba(0.98, 0.99, 1.00, 0.98), contrastTransition());
}

QColor PlumoraMenuGlassTheme::controlTone() const
{
    if (reduceTransparency)
        return lerp(rgba(0.98, 0.99, 1.00, 0.72), rgba(0.18, 0.20, 0.24, 0.82), contrastTransition());
    return lerp(rgba(0.92, 0.96, 1.00, 0.16), rgba(0.08, 0.10, 0.16, 0.28), GlassMath::clamp01(depth));
}

QColor PlumoraMenuGlassTheme::capsuleBase() const
{
    if (reduceTransparency)
        return lerp(rgba(0.99, 1.00, 1.00, 0.96), rgba(0.18, 0.20, 0.24, 0.94), contrastTransition());
    return lerp(rgba(0.98, 0.99, 1.00, 0.84), rgba(0.14, 0.16, 0.22, 0.82), GlassMath::clamp01(depth));
}

QColor PlumoraMenuGlassTheme::panelBase() const
{
    const double s = GlassMath::smoothstep(0.12, 1.0, depth);
    if (reduceTransparency)
        return lerp(rgba(0.97, 0.98, 0.99, 0.99), rgba(0.11, 0.12, 0.16, 0.99), s);
    return lerp(rgba(0.985, 0.99, 1.00, 0.96), rgba(0.10, 0.11, 0.15, 0.985), s);
}

QColor PlumoraMenuGlassTheme::panelHighlight() const
{
    return PlumoraMenuSpectrumPalette::color(std::min(1.0, depth + 0.12),
                                             0.10 + 0.12 * GlassMath::smoothstep(0.04, 0.84, depth));
}

} // namespace plumora
