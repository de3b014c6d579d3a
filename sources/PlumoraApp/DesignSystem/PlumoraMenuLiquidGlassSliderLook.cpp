#include "PlumoraApp/DesignSystem/PlumoraMenuLiquidGlassSliderLook.h"

#include "PlumoraApp/DesignSystem/PlumoraMenuSpectrumPalette.h"

namespace plumora {

PlumoraMenuLiquidGlassSliderLook
PlumoraMenuLiquidGlassSliderLook::forState(bool active, double depth,
                                           PlumoraMenuLiquidGlassSliderColorTreatment treatment)
{
    const bool spectrum = treatment == PlumoraMenuLiquidGlassSliderColorTreatment::spectrum;
    const bool deep = depth > 0.62;
    const auto pick = [active](double whenActive, double otherwise) {
        return active ? whenActive : otherwise;
    };
    PlumoraMenuLiquidGlassSliderLook look{};
    look.shellFillOpacity = pick(0.68, 0.54);
    look.shellHighlightOpacity = pick(0.68, 0.48);
    look.shellTintOpacity = pick(0.16, 0.08);
    look.rimStrokeOpacity = pick(0.84, 0.62);
    look.specularOpacity = pick(0.90, 0.74);
    look.shellShadowOpacity = pick(0.15, 0.08);
    look.shellShadowRadius = pick(12, 8);
    look.shellShadowOffsetY = pick(5, 3);
    look.trackToneOpacity = deep ? 0.48 : 0.34;
    look.trackAmbientLayerOpacity = spectrum ? 1 : 0.7;
    look.trackAmbientMultiplier = spectrum ? pick(0.34, 0.22) : 1;
    look.trackStrokeOpacity = deep ? 0.14 : 0.24;
    look.fillMultiplier = spectrum ? pick(1, 0.9) : 1;
    look.fillShadowOpacity = pick(0.28, 0.18);
    look.fillShadowRadius = pick(8, 5);
    look.glowOpacity = pick(0.22, 0.14);
    look.glowBlurRadius = pick(12, 16);
    look.thumbScale = pick(1.02, 1);
    look.thumbTintOpacity = pick(0.18, 0.10);
    look.thumbShadowOpacity = pick(0.22, 0.14);
    look.thumbShadowRadius = pick(12, 8);
    look.thumbShadowOffsetY = pick(5, 3);
    return look;
}

QColor PlumoraMenuLiquidGlassSliderLook::currentTint(PlumoraMenuLiquidGlassSliderColorTreatment treatment,
                                                     const QColor& accent, double fraction, bool active)
{
    if (treatment == PlumoraMenuLiquidGlassSliderColorTreatment::accent)
        return accent;
    return PlumoraMenuSpectrumPalette::color(fraction, active ? 1 : 0.94);
}

} // namespace plumora
