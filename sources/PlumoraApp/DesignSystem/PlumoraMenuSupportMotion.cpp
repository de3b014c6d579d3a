#include "PlumoraApp/DesignSystem/PlumoraMenuSupportMotion.h"

#include "PlumoraApp/DesignSystem/GlassEdgeColours.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumora {

PlumoraMenuWaterRipple PlumoraMenuWaterRipple::at(double progress, const PlumoraSurfaceSettling& settling)
{
    PlumoraMenuWaterRipple ripple;
    ripple.amplitude = (1 - progress) * settling.amplitude;
    ripple.phase = progress * settling.cycles * std::numbers::pi * 2;
    ripple.displacement = ripple.amplitude * std::sin(ripple.phase);
    ripple.horizontalScale = 1 + settling.stretchPerPoint * ripple.displacement;
    return ripple;
}

QTransform PlumoraMenuWaterRipple::transform(double progress, double width, double height,
                                             const PlumoraSurfaceSettling& settling)
{
    const auto ripple = at(progress, settling);
    // Each step acts in the transform's own space: the last one listed moves the point first.
    QTransform transform;
    transform.translate(width / 2, height / 2);
    transform.scale(ripple.horizontalScale, 1);
    transform.translate(-width / 2, -height / 2);
    transform.translate(0, ripple.displacement);
    return transform;
}

QTransform PlumoraMenuWaterRipple::settlingTransform(double progress, double width, double height,
                                                     const PlumoraSurfaceSettling& settling)
{
    const double scale = settling.hiddenScale + (1 - settling.hiddenScale) * progress;
    QTransform offset;
    offset.translate(0, settling.hiddenOffsetY * (1 - progress));
    QTransform aboutTopCentre;
    aboutTopCentre.translate(width / 2, 0);
    aboutTopCentre.scale(scale, scale);
    aboutTopCentre.translate(-width / 2, 0);
    // QTransform products apply left to right: offset first, the ripple last.
    return offset * aboutTopCentre * transform(progress, width, height, settling);
}

PlumoraMenuPulseSample PlumoraMenuPulseSample::breathing(double seed, double seconds)
{
    const double p1 = seed * 0.013 + seconds * 2.1;
    const double p2 = seed * 0.031 + seconds * 4.8;
    const double e = (0.65 * std::sin(p1) + 0.35 * std::sin(p2) + 1) * 0.5;
    return {0.38 + 0.52 * e, 0.92 + 0.30 * e};
}

PlumoraMenuPulseSample PlumoraMenuPulseSample::resting()
{
    return {0.34, 1};
}

QMatrix4x4 PlumoraMenuSupportMotion::rippleMatrix(double progress, double width, double height)
{
    return QMatrix4x4(PlumoraMenuWaterRipple::transform(progress, width, height));
}

QMatrix4x4 PlumoraMenuSupportMotion::settlingMatrix(double progress, double width, double height,
                                                    const PlumoraSurfaceSettling& settling)
{
    return QMatrix4x4(PlumoraMenuWaterRipple::settlingTransform(progress, width, height, settling));
}

double PlumoraMenuSupportMotion::pulseOpacity(bool active, double seed, double seconds)
{
    return (active ? PlumoraMenuPulseSample::breathing(seed, seconds) : PlumoraMenuPulseSample::resting())
        .opacity;
}

double PlumoraMenuSupportMotion::pulseScale(bool active, double seed, double seconds)
{
    return (active ? PlumoraMenuPulseSample::breathing(seed, seconds) : PlumoraMenuPulseSample::resting())
        .scale;
}

QColor PlumoraMenuSupportMotion::rimColor(double depth)
{
    return GlassEdgeColours::rimColor(depth);
}

QColor PlumoraMenuSupportMotion::shadowColor(double depth)
{
    return GlassEdgeColours::shadowColor(depth);
}

} // namespace plumora
