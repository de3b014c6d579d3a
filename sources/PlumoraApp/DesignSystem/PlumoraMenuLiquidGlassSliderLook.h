#pragma once

#include <QColor>
#include <QMetaType>
#include <QtQml/qqmlregistration.h>

namespace plumora {

enum class PlumoraMenuLiquidGlassSliderColorTreatment {
    // Fill, ambient track tint and glow take the given accent colour.
    accent,
    // Fill and ambient tint take the spectrum; the tint follows the thumb along it.
    spectrum,
};

// Which opacities, radii and offsets the slider's layers take. "Active" is hover or a drag under
// way: stronger highlights, larger shadows, a slightly larger thumb. The track's tone and stroke
// follow the theme's depth instead.
struct PlumoraMenuLiquidGlassSliderLook
{
    Q_GADGET
    QML_VALUE_TYPE(liquidGlassSliderLook)
    Q_PROPERTY(double shellFillOpacity MEMBER shellFillOpacity)
    Q_PROPERTY(double shellHighlightOpacity MEMBER shellHighlightOpacity)
    Q_PROPERTY(double shellTintOpacity MEMBER shellTintOpacity)
    Q_PROPERTY(double rimStrokeOpacity MEMBER rimStrokeOpacity)
    Q_PROPERTY(double specularOpacity MEMBER specularOpacity)
    Q_PROPERTY(double shellShadowOpacity MEMBER shellShadowOpacity)
    Q_PROPERTY(double shellShadowRadius MEMBER shellShadowRadius)
    Q_PROPERTY(double shellShadowOffsetY MEMBER shellShadowOffsetY)
    Q_PROPERTY(double trackToneOpacity MEMBER trackToneOpacity)
    Q_PROPERTY(double trackAmbientLayerOpacity MEMBER trackAmbientLayerOpacity)
    Q_PROPERTY(double trackAmbientMultiplier MEMBER trackAmbientMultiplier)
    Q_PROPERTY(double trackStrokeOpacity MEMBER trackStrokeOpacity)
    Q_PROPERTY(double fillMultiplier MEMBER fillMultiplier)
    Q_PROPERTY(double fillShadowOpacity MEMBER fillShadowOpacity)
    Q_PROPERTY(double fillShadowRadius MEMBER fillShadowRadius)
    Q_PROPERTY(double glowOpacity MEMBER glowOpacity)
    Q_PROPERTY(double glowBlurRadius MEMBER glowBlurRadius)
    Q_PROPERTY(double thumbScale MEMBER thumbScale)
    Q_PROPERTY(double thumbTintOpacity MEMBER thumbTintOpacity)
    Q_PROPERTY(double thumbShadowOpacity MEMBER thumbShadowOpacity)
    Q_PROPERTY(double thumbShadowRadius MEMBER thumbShadowRadius)
    Q_PROPERTY(double thumbShadowOffsetY MEMBER thumbShadowOffsetY)

public:
    // Shell: capsule base fill, the white and tint stops of its highlight gradient, rim stroke,
    // the specular streak and the drop shadow.
    double shellFillOpacity;
    double shellHighlightOpacity;
    double shellTintOpacity;
    double rimStrokeOpacity;
    double specularOpacity;
    double shellShadowOpacity;
    double shellShadowRadius;
    double shellShadowOffsetY;
    // Track: control tone fill, the ambient gradient's layer opacity and palette multiplier,
    // the inner stroke.
    double trackToneOpacity;
    double trackAmbientLayerOpacity;
    double trackAmbientMultiplier;
    double trackStrokeOpacity;
    // Fill: palette multiplier and the shadow it casts in the tint.
    double fillMultiplier;
    double fillShadowOpacity;
    double fillShadowRadius;
    // Glow behind the thumb.
    double glowOpacity;
    double glowBlurRadius;
    // Thumb.
    double thumbScale;
    double thumbTintOpacity;
    double thumbShadowOpacity;
    double thumbShadowRadius;
    double thumbShadowOffsetY;

    static PlumoraMenuLiquidGlassSliderLook forState(bool active, double depth,
                                                     PlumoraMenuLiquidGlassSliderColorTreatment treatment);

    // The tint of the glow, the fill's shadow and the tinted gradient stops: the accent, or the
    // spectrum's colour at the thumb's position.
    static QColor currentTint(PlumoraMenuLiquidGlassSliderColorTreatment treatment, const QColor& accent,
                              double fraction, bool active);

    bool operator==(const PlumoraMenuLiquidGlassSliderLook&) const = default;
};

} // namespace plumora
