#include "PlumoraApp/DesignSystem/PlumoraMenuSpectrumPalette.h"

#include "PlumoraApp/DesignSystem/PlumoraMenuGlassTheme.h"

#include <algorithm>

namespace plumora::PlumoraMenuSpectrumPalette {

const std::array<Stop, 9>& stops()
{
    static const std::array<Stop, 9> table{{
        {0.00, {1.00, 1.00, 1.00, 0.06}},
        {0.08, {0.88, 0.96, 1.00, 0.14}},
        {0.18, {0.33, 0.90, 0.97, 0.68}},
        {0.34, {0.38, 0.92, 0.56, 0.72}},
        {0.50, {0.99, 0.86, 0.38, 0.78}},
        {0.64, {0.98, 0.62, 0.31, 0.82}},
        {0.78, {0.96, 0.40, 0.47, 0.84}},
        {0.90, {0.88, 0.37, 0.92, 0.86}},
        {1.00, {0.47, 0.44, 0.99, 0.88}},
    }};
    return table;
}

Components interpolatedComponents(double position)
{
    const double x = GlassMath::clamp01(position);
    const auto& table = stops();
    const auto found =
        std::find_if(table.begin(), table.end(), [x](const Stop& stop) { return stop.location >= x; });
    if (found == table.begin())
        return found->components;
    if (found == table.end())
        return table.back().components;
    const Stop& previous = *(found - 1);
    const double f = (x - previous.location) / std::max(0.0001, found->location - previous.location);
    const auto mix = [f](double a, double b) { return a + (b - a) * f; };
    const Components& p = previous.components;
    const Components& n = found->components;
    return {mix(p.red, n.red), mix(p.green, n.green), mix(p.blue, n.blue), mix(p.alpha, n.alpha)};
}

QColor color(double position, double opacityMultiplier)
{
    const Components c = interpolatedComponents(position);
    return GlassMath::rgba(c.red, c.green, c.blue, GlassMath::clamp01(c.alpha * opacityMultiplier));
}

QGradientStops gradientStops(double opacityMultiplier)
{
    QGradientStops result;
    for (const Stop& stop : stops()) {
        const Components& c = stop.components;
        result.append({stop.location, GlassMath::rgba(c.red, c.green, c.blue,
                                                      GlassMath::clamp01(c.alpha * opacityMultiplier))});
    }
    return result;
}

} // namespace plumora::PlumoraMenuSpectrumPalette
