#include "PlumoraApp/DesignSystem/GlassTheme.h"

#include "PlumoraApp/DesignSystem/PlumoraMenuSpectrumPalette.h"

namespace plumora {

void GlassTheme::setValue(const PlumoraMenuGlassTheme& theme)
{
    if (m_theme == theme)
        return;
    m_theme = theme;
    emit themeChanged();
}

void GlassTheme::setDepth(double depth)
{
    PlumoraMenuGlassTheme next = m_theme;
    next.depth = depth;
    setValue(next);
}

void GlassTheme::setReduceTransparency(bool reduce)
{
    PlumoraMenuGlassTheme next = m_theme;
    next.reduceTransparency = reduce;
    setValue(next);
}

void GlassTheme::setMinimumContrastTransition(double minimum)
{
    PlumoraMenuGlassTheme next = m_theme;
    next.minimumContrastTransition = minimum;
    setValue(next);
}

QColor GlassTheme::spectrumColor(double position, double opacityMultiplier) const
{
    return PlumoraMenuSpectrumPalette::color(position, opacityMultiplier);
}

QColor GlassTheme::withOpacity(const QColor& colour, double opacity) const
{
    return GlassMath::withOpacity(colour, opacity);
}

} // namespace plumora
