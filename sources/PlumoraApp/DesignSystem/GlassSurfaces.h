#pragma once

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

// What a flat glass surface draws: white fill, an optional tint wash and a white hairline. The
// interactive flag and the shadow values are carried for the caller but never drawn.
struct GlassSurfaceLook
{
    // The liquid surface adds 0.02 to its fill and draws the tint wash; the pure one neither.
    enum class Kind { liquid, pure };

    Kind kind = Kind::pure;
    std::optional<QColor> tint;
    bool interactive = false;
    double fillOpacity = 0;
    double tintOpacity = 0;
    double borderOpacity = 0;
    double shadowOpacity = 0;
    double shadowRadius = 0;
    double shadowY = 0;

    bool operator==(const GlassSurfaceLook&) const = default;

    // The drawn fill: white at this opacity.
    double drawnFillOpacity() const;
    // The drawn wash; transparent when the surface draws none.
    QColor drawnTint() const;
    QColor fillColour() const;
    QColor borderColour() const;
};

namespace GlassSurfaces {

inline constexpr double hairlineWidth = 0.6;
inline constexpr double panelCardRadius = 18;
inline constexpr double routePanelRadius = 22;

GlassSurfaceLook orb(const QColor& accent, bool isHovered, bool isActive);
GlassSurfaceLook circle(const QColor& accent, bool isHovered, bool isEnabled);
GlassSurfaceLook capsule(const QColor& accent, bool isSelected, bool isHovered, bool isEnabled);
GlassSurfaceLook tile(const QColor& accent, bool isHovered, bool isEnabled);
GlassSurfaceLook emphasisPill(const QColor& accent, bool isHovered, bool isEnabled);
GlassSurfaceLook tooltip(double fillOpacity, double borderOpacity, double shadowOpacity, double shadowRadius,
                         double shadowY);

// The panel card's flat fill: white at 0.16, no border, no shadow.
QColor panelCardFill();
// The route panel has no behind-window blur on Linux, and without one any translucency shows the
// windows behind sharp through the panel's text: an opaque fill.
QColor routePanelFill();

struct SelectablePanelColours
{
    QColor fill;
    QColor stroke;
    bool operator==(const SelectablePanelColours&) const = default;
};
// An active card ignores hover.
SelectablePanelColours selectablePanel(const QColor& tint, bool isActive, bool isHovered);

} // namespace GlassSurfaces

// The surface tables for the views. Each answers a map with `fill`, `tint` and `border` colours
// and `borderWidth`, which PlumoraGlassSurface draws.
class GlassSurfaceStyles : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlumoraSurfaces)
    QML_SINGLETON
    Q_PROPERTY(QColor panelCardFill READ panelCardFill CONSTANT)
    Q_PROPERTY(double panelCardRadius READ panelCardRadius CONSTANT)
    Q_PROPERTY(double routePanelRadius READ routePanelRadius CONSTANT)

public:
    using QObject::QObject;

    static QVariantMap toMap(const GlassSurfaceLook& look);

    QColor panelCardFill() const { return GlassSurfaces::panelCardFill(); }
    double panelCardRadius() const { return GlassSurfaces::panelCardRadius; }
    double routePanelRadius() const { return GlassSurfaces::routePanelRadius; }

    Q_INVOKABLE QVariantMap orb(const QColor& accent, bool isHovered, bool isActive) const;
    Q_INVOKABLE QVariantMap circle(const QColor& accent, bool isHovered, bool isEnabled) const;
    Q_INVOKABLE QVariantMap capsule(const QColor& accent, bool isSelected, bool isHovered,
                                    bool isEnabled) const;
    Q_INVOKABLE QVariantMap tile(const QColor& accent, bool isHovered, bool isEnabled) const;
    Q_INVOKABLE QVariantMap emphasisPill(const QColor& accent, bool isHovered, bool isEnabled) const;
    Q_INVOKABLE QVariantMap tooltip(double fillOpacity, double borderOpacity) const;
    // Any surface from its primitive's inputs; `tint` may be undefined for none.
    Q_INVOKABLE QVariantMap liquid(const QVariant& tint, double fillOpacity, double tintOpacity,
                                   double borderOpacity) const;
    Q_INVOKABLE QVariantMap pure(double fillOpacity, double borderOpacity) const;
    Q_INVOKABLE QColor routePanelFill() const;
    // `fill` and `stroke` of a choice card.
    Q_INVOKABLE QVariantMap selectablePanel(const QColor& tint, bool isActive, bool isHovered) const;
};

} // namespace plumora
