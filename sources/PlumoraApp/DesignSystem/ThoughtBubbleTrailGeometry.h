#pragma once

#include "PlumoraApp/DesignSystem/GlassTheme.h"
#include "PlumoraApp/DesignSystem/PlumoraMenuGlassTheme.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace plumora {

// Where the thought bubble's trail leans and where it sits.
class PlumoraGlassThoughtBubble : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("enumerations only")

public:
    enum class Alignment { leading, center, trailing };
    Q_ENUM(Alignment)
    // top: above the bubble, mirrored; topReserved: its room above stays empty; none: no room.
    enum class TrailPlacement { top, topReserved, bottom, none };
    Q_ENUM(TrailPlacement)
};

// The trail of three shrinking circles between the bubble and the companion's head.
namespace ThoughtBubbleTrail {

inline constexpr double height = 46;
inline constexpr double stackSpacing = 6.5;
inline constexpr std::array<double, 3> diameters{11.5, 8, 5.25};

// The x the trail reaches within a view `width` wide, kept 26 from either edge.
double anchorX(double width, double headAnchorX);
// +1 leans right, −1 left; a centred trail leans towards the side away from its anchor.
double leanDirection(PlumoraGlassThoughtBubble::Alignment alignment, double anchorX, double width);
// The centres of the three circles, largest (next to the bubble) first.
std::array<QPointF, 3> satellitePoints(PlumoraGlassThoughtBubble::Alignment alignment, double width,
                                       double headAnchorX);
// The spacing of the container's stack: none without a trail.
double containerSpacing(PlumoraGlassThoughtBubble::TrailPlacement placement);

struct SatelliteColours
{
    Q_GADGET
    QML_VALUE_TYPE(trailColours)
    Q_PROPERTY(QColor base MEMBER base)
    Q_PROPERTY(QColor rim MEMBER rim)

public:
    QColor base;
    QColor rim;
    bool operator==(const SatelliteColours&) const = default;
};
// A trail circle's fill and rim: from the theme when there is one, plain white glass otherwise.
SatelliteColours satelliteColours(const PlumoraMenuGlassTheme* theme, double emphasis);

} // namespace ThoughtBubbleTrail

// The trail's circles for the views: set the inputs, read the centres.
class ThoughtBubbleTrailGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Width the trail view receives.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY geometryChanged)
    // x of the companion's head in the trail's coordinates.
    Q_PROPERTY(double headAnchorX READ headAnchorX WRITE setHeadAnchorX NOTIFY geometryChanged)
    // The side the trail leans towards: "leading", "center" or "trailing" (QML reads no
    // lower-case enumeration values); anything else leans as "center".
    Q_PROPERTY(QString alignmentName READ alignmentName WRITE setAlignmentName NOTIFY geometryChanged)
    // Circle centres, largest first.
    Q_PROPERTY(QPointF first READ first NOTIFY geometryChanged)
    Q_PROPERTY(QPointF second READ second NOTIFY geometryChanged)
    Q_PROPERTY(QPointF third READ third NOTIFY geometryChanged)

public:
    using QObject::QObject;

    double width() const { return m_width; }
    void setWidth(double width);
    double headAnchorX() const { return m_headAnchorX; }
    void setHeadAnchorX(double x);
    PlumoraGlassThoughtBubble::Alignment alignment() const { return m_alignment; }
    void setAlignment(PlumoraGlassThoughtBubble::Alignment alignment);
    QString alignmentName() const;
    void setAlignmentName(const QString& name);

    // A circle's fill and rim on `theme`; none gives the plain white glass.
    Q_INVOKABLE plumora::ThoughtBubbleTrail::SatelliteColours colours(plumora::GlassTheme* theme,
                                                                      double emphasis) const;

    QPointF first() const { return points()[0]; }
    QPointF second() const { return points()[1]; }
    QPointF third() const { return points()[2]; }

signals:
    void geometryChanged();

private:
    std::array<QPointF, 3> points() const;

    double m_width = 0;
    double m_headAnchorX = 0;
    PlumoraGlassThoughtBubble::Alignment m_alignment = PlumoraGlassThoughtBubble::Alignment::center;
};

} // namespace plumora
