#include "PlumoraApp/DesignSystem/GlassSurfaces.h"

#include "PlumoraApp/DesignSystem/PlumoraMenuGlassTheme.h"

namespace plumora {

namespace {

QColor white(double opacity)
{
    return GlassMath::rgba(1, 1, 1, GlassMath::clamp01(opacity));
}

} // namespace

double GlassSurfaceLook::drawnFillOpacity() const
{
    return kind == Kind::liquid ? fillOpacity + 0.02 : fillOpacity;
}

QColor GlassSurfaceLook::drawnTint() const
{
    if (kind != Kind::liquid || !tint)
        return QColor(Qt::transparent);
    return GlassMath::withOpacity(*tint, tintOpacity);
}

QColor GlassSurfaceLook::fillColour() const
{
    return white(drawnFillOpacity());
}

QColor GlassSurfaceLook::borderColour() const
{
    return white(borderOpacity);
}

namespace GlassSurfaces {

using Kind = GlassSurfaceLook::Kind;

GlassSurfaceLook orb(const QColor& accent, bool isHovered, bool isActive)
{
    if (isActive)
        return {Kind::pure, accent, true, 0.34, 0.14, 0.56, 0.2, 10, 4};
    if (isHovered)
        return {Kind::pure, accent, true, 0.32, 0.08, 0.5, 0.2, 10, 4};
    return {Kind::pure, std::nullopt, false, 0.28, 0.08, 0.44, 0.2, 10, 4};
}

GlassSurfaceLook circle(const QColor& accent, bool isHovered, bool isEnabled)
{
    GlassSurfaceLook look{Kind::pure, std::nullopt, isHovered && isEnabled, 0, 0, 0, 0.04, 6, 3};
    if (isHovered)
        look.tint = accent;
    look.fillOpacity = isEnabled ? 0.12 : 0.08;
    look.tintOpacity = isHovered ? 0.14 : 0.04;
    look.borderOpacity = !isEnabled ? 0.14 : (isHovered ? 0.34 : 0.2);
    return look;
}

GlassSurfaceLook capsule(const QColor& accent, bool isSelected, bool isHovered, bool isEnabled)
{
    if (isSelected) {
        if (isEnabled)
            return {Kind::pure, accent, true, 0.18, 0.18, 0.42, 0.08, 8, 3};
        return {Kind::pure, accent, false, 0.08, 0.04, 0.16, 0.08, 8, 3};
    }
    if (!isEnabled)
        return {Kind::pure, std::nullopt, false, 0.08, 0.04, 0.16, 0.05, 8, 3};
    if (isHovered)
        return {Kind::pure, std::nullopt, true, 0.12, 0.04, 0.3, 0.05, 8, 3};
    return {Kind::pure, std::nullopt, false, 0.12, 0.04, 0.24, 0.05, 8, 3};
}

GlassSurfaceLook tile(const QColor& accent, bool isHovered, bool isEnabled)
{
    GlassSurfaceLook look{Kind::liquid, std::nullopt, isHovered && isEnabled, 0, 0, 0, 0, 10, 4};
    if (isHovered)
        look.tint = accent;
    look.fillOpacity = isEnabled ? 0.08 : 0.05;
    look.tintOpacity = isHovered ? 0.1 : 0.04;
    look.borderOpacity = !isEnabled ? 0.12 : (isHovered ? 0.28 : 0.2);
    look.shadowOpacity = isHovered && isEnabled ? 0.18 : 0.08;
    return look;
}

GlassSurfaceLook emphasisPill(const QColor& accent, bool isHovered, bool isEnabled)
{
    if (!isEnabled)
        return {Kind::pure, accent, false, 0.12, 0.04, 0.18, 0, 10, 4};
    if (isHovered)
        return {Kind::pure, accent, true, 0.18, 0.26, 0.34, 0.08, 10, 4};
    return {Kind::pure, accent, false, 0.18, 0.2, 0.26, 0.08, 10, 4};
}

GlassSurfaceLook tooltip(double fillOpacity, double borderOpacity, double shadowOpacity, double shadowRadius,
                         double shadowY)
{
    return {Kind::pure,    std::nullopt,  false,        fillOpacity, 0.04,
            borderOpacity, shadowOpacity, shadowRadius, shadowY};
}

QColor panelCardFill()
{
    return white(0.16);
}

QColor routePanelFill()
{
    // A light popover tone. The blur it stands in for smears what lies behind; a fill lets it
    // through sharp, so even 3 % of a terminal's black text reads through the panel's text.
    return GlassMath::rgba(0.95, 0.96, 0.98, 1.0);
}

SelectablePanelColours selectablePanel(const QColor& tint, bool isActive, bool isHovered)
{
    if (isActive)
        return {GlassMath::withOpacity(tint, 0.74), GlassMath::withOpacity(tint, 0.85)};
    return {white(0.22), white(isHovered ? 0.58 : 0.5)};
}

} // namespace GlassSurfaces

QVariantMap GlassSurfaceStyles::toMap(const GlassSurfaceLook& look)
{
    return {{QStringLiteral("fill"), look.fillColour()},
            {QStringLiteral("tint"), look.drawnTint()},
            {QStringLiteral("border"), look.borderColour()},
            {QStringLiteral("borderWidth"), GlassSurfaces::hairlineWidth},
            {QStringLiteral("shadow"), GlassMath::rgba(0, 0, 0, look.shadowOpacity)},
            {QStringLiteral("shadowRadius"), look.shadowRadius},
            {QStringLiteral("shadowY"), look.shadowY}};
}

QVariantMap GlassSurfaceStyles::orb(const QColor& accent, bool isHovered, bool isActive) const
{
    return toMap(GlassSurfaces::orb(accent, isHovered, isActive));
}

QVariantMap GlassSurfaceStyles::circle(const QColor& accent, bool isHovered, bool isEnabled) const
{
    return toMap(GlassSurfaces::circle(accent, isHovered, isEnabled));
}

QVariantMap GlassSurfaceStyles::capsule(const QColor& accent, bool isSelected, bool isHovered,
                                        bool isEnabled) const
{
    return toMap(GlassSurfaces::capsule(accent, isSelected, isHovered, isEnabled));
}

QVariantMap GlassSurfaceStyles::tile(const QColor& accent, bool isHovered, bool isEnabled) const
{
    return toMap(GlassSurfaces::tile(accent, isHovered, isEnabled));
}

QVariantMap GlassSurfaceStyles::emphasisPill(const QColor& accent, bool isHovered, bool isEnabled) const
{
    return toMap(GlassSurfaces::emphasisPill(accent, isHovered, isEnabled));
}

QVariantMap GlassSurfaceStyles::tooltip(double fillOpacity, double borderOpacity) const
{
    return toMap(GlassSurfaces::tooltip(fillOpacity, borderOpacity, 0, 0, 0));
}

QVariantMap GlassSurfaceStyles::liquid(const QVariant& tint, double fillOpacity, double tintOpacity,
                                       double borderOpacity) const
{
    GlassSurfaceLook look;
    look.kind = GlassSurfaceLook::Kind::liquid;
    if (tint.isValid() && !tint.isNull())
        look.tint = tint.value<QColor>();
    look.fillOpacity = fillOpacity;
    look.tintOpacity = tintOpacity;
    look.borderOpacity = borderOpacity;
    return toMap(look);
}

QVariantMap GlassSurfaceStyles::pure(double fillOpacity, double borderOpacity) const
{
    GlassSurfaceLook look;
    look.fillOpacity = fillOpacity;
    look.borderOpacity = borderOpacity;
    return toMap(look);
}

QColor GlassSurfaceStyles::routePanelFill() const
{
    return GlassSurfaces::routePanelFill();
}

QVariantMap GlassSurfaceStyles::selectablePanel(const QColor& tint, bool isActive, bool isHovered) const
{
    const auto colours = GlassSurfaces::selectablePanel(tint, isActive, isHovered);
    return {{QStringLiteral("fill"), colours.fill}, {QStringLiteral("stroke"), colours.stroke}};
}

} // namespace plumora
