#include "PlumoraApp/DesignSystem/ThoughtBubbleTrailGeometry.h"

#include "PlumoraApp/DesignSystem/GlassEdgeColours.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace ThoughtBubbleTrail {

using Alignment = PlumoraGlassThoughtBubble::Alignment;

double anchorX(double width, double headAnchorX)
{
    return std::min(std::max(width - 26, 26.0), std::max(26.0, headAnchorX));
}

double leanDirection(Alignment alignment, double anchor, double width)
{
    switch (alignment) {
    case Alignment::leading:
        return 1;
    case Alignment::trailing:
        return -1;
    case Alignment::center:
        return anchor <= width / 2 ? 1 : -1;
    }
    return 1;
}

std::array<QPointF, 3> satellitePoints(Alignment alignment, double width, double headAnchorX)
{
    const double anchor = anchorX(width, headAnchorX);
    const double sigma = leanDirection(alignment, anchor, width);
    // Clamped up to 26 before down to W − 26, so a narrow view puts the circle at W − 26.
    const QPointF first(std::min(width - 26, std::max(26.0, anchor - 28 * sigma)), 11);
    const QPointF direction(7.25 * sigma, 12.5);
    const double length = std::max(0.0001, std::hypot(direction.x(), direction.y()));
    const QPointF unit = direction / length;
    return {first, first + unit * 15.25, first + unit * 27.375};
}

double containerSpacing(PlumoraGlassThoughtBubble::TrailPlacement placement)
{
    return placement == PlumoraGlassThoughtBubble::TrailPlacement::none ? 0 : stackSpacing;
}

SatelliteColours satelliteColours(const PlumoraMenuGlassTheme* theme, double emphasis)
{
    if (!theme)
        return {GlassMath::rgba(1, 1, 1, GlassMath::clamp01(0.12 + 0.04 * emphasis)),
                GlassMath::rgba(1, 1, 1, 0.54)};
    const double j = GlassMath::clamp01(theme->depth);
    const QColor base =
        theme->reduceTransparency ? theme->capsuleBase() : GlassMath::withOpacity(theme->panelBase(), 0.96);
    const QColor rim = GlassMath::withOpacity(GlassEdgeColours::rimColor(j), 0.82);
    return {base, rim};
}

} // namespace ThoughtBubbleTrail

void ThoughtBubbleTrailGeometry::setWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    emit geometryChanged();
}

void ThoughtBubbleTrailGeometry::setHeadAnchorX(double x)
{
    if (m_headAnchorX == x)
        return;
    m_headAnchorX = x;
    emit geometryChanged();
}

void ThoughtBubbleTrailGeometry::setAlignment(PlumoraGlassThoughtBubble::Alignment alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    emit geometryChanged();
}

QString ThoughtBubbleTrailGeometry::alignmentName() const
{
    switch (m_alignment) {
    case PlumoraGlassThoughtBubble::Alignment::leading:
        return QStringLiteral("leading");
    case PlumoraGlassThoughtBubble::Alignment::center:
        return QStringLiteral("center");
    case PlumoraGlassThoughtBubble::Alignment::trailing:
        return QStringLiteral("trailing");
    }
    return QStringLiteral("center");
}

void ThoughtBubbleTrailGeometry::setAlignmentName(const QString& name)
{
    using Alignment = PlumoraGlassThoughtBubble::Alignment;
    if (name == QLatin1String("leading"))
        setAlignment(Alignment::leading);
    else if (name == QLatin1String("trailing"))
        setAlignment(Alignment::trailing);
    else
        setAlignment(Alignment::center);
}

std::array<QPointF, 3> ThoughtBubbleTrailGeometry::points() const
{
    return ThoughtBubbleTrail::satellitePoints(m_alignment, m_width, m_headAnchorX);
}

ThoughtBubbleTrail::SatelliteColours ThoughtBubbleTrailGeometry::colours(GlassTheme* theme,
                                                                         double emphasis) const
{
    return ThoughtBubbleTrail::satelliteColours(theme ? &theme->value() : nullptr, emphasis);
}

} // namespace plumora
