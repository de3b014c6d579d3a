#include "PlumoraApp/DesignSystem/GlassEdgeColours.h"

#include "PlumoraApp/DesignSystem/PlumoraMenuGlassTheme.h"

namespace plumora::GlassEdgeColours {

QColor rimColor(double depth)
{
    const double d = GlassMath::clamp01(depth);
    return GlassMath::rgba(1 - 0.08 * d, 1 - 0.05 * d, 1, 0.72 - 0.22 * d);
}

QColor shadowColor(double depth)
{
    const double d = GlassMath::clamp01(depth);
    return GlassMath::rgba(0.04 * (1 - d), 0.06 * (1 - d), 0.10 * (1 - d), 0.20 + 0.14 * d);
}

} // namespace plumora::GlassEdgeColours
