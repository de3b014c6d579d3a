#pragma once

#include <QColor>
#include <QMatrix4x4>
#include <QObject>
#include <QTransform>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// How a surface settles: the water ripple's swing (at most `amplitude` points, through `cycles`
// periods, stretching by `stretchPerPoint` per point of swing) and the hidden state it enters
// from (scaled about its top centre, moved down by `hiddenOffsetY`).
struct PlumoraSurfaceSettling
{
    Q_GADGET
    QML_VALUE_TYPE(plumoraSurfaceSettling)
    Q_PROPERTY(double amplitude MEMBER amplitude CONSTANT)
    Q_PROPERTY(double cycles MEMBER cycles CONSTANT)
    Q_PROPERTY(double stretchPerPoint MEMBER stretchPerPoint CONSTANT)
    Q_PROPERTY(double hiddenScale MEMBER hiddenScale CONSTANT)
    Q_PROPERTY(double hiddenOffsetY MEMBER hiddenOffsetY CONSTANT)

public:
    double amplitude = 3;
    double cycles = 2.5;
    double stretchPerPoint = 0.003;
    double hiddenScale = 0.96;
    double hiddenOffsetY = 0;

    // The menu panel: grows from 96 % in place.
    static PlumoraSurfaceSettling menuPanel() { return {}; }
    // The desktop's companion selector island: drops from 150 points above at 88 %.
    static PlumoraSurfaceSettling selectorIsland() { return {3.2, 2.35, 0.0032, 0.88, -150}; }
    friend bool operator==(const PlumoraSurfaceSettling&, const PlumoraSurfaceSettling&) = default;
};

// The water ripple a surface settles with: while `progress` runs from 0 to 1 the surface bobs
// and stretches about its vertical centre line, the swing shrinking linearly to nothing; both
// ends are exactly at rest.
struct PlumoraMenuWaterRipple
{
    double amplitude = 0;    // points
    double phase = 0;        // radians
    double displacement = 0; // points, downwards
    double horizontalScale = 1;

    static PlumoraMenuWaterRipple
    at(double progress, const PlumoraSurfaceSettling& settling = PlumoraSurfaceSettling::menuPanel());
    // Maps (x, y) of a view `width` wide to (w/2 + sx (x − w/2), y + δ).
    static QTransform transform(double progress, double width, double height,
                                const PlumoraSurfaceSettling& settling = PlumoraSurfaceSettling::menuPanel());
    // The whole settling at `progress` (0 hidden, 1 at rest): moved by the hidden offset, scaled
    // about the top centre, then rippled. Opacity is the caller's.
    static QTransform settlingTransform(double progress, double width, double height,
                                        const PlumoraSurfaceSettling& settling);
};

// One frame of the breathing status light.
struct PlumoraMenuPulseSample
{
    double opacity = 0;
    double scale = 1;

    // `seconds` since 2001-01-01 UTC; `seed` keeps several lights out of step.
    static PlumoraMenuPulseSample breathing(double seed, double seconds);
    static PlumoraMenuPulseSample resting();
};

// The support views' motion maths as QML reads it.
class PlumoraMenuSupportMotion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(plumora::PlumoraSurfaceSettling menuPanel READ menuPanel CONSTANT)
    Q_PROPERTY(plumora::PlumoraSurfaceSettling selectorIsland READ selectorIsland CONSTANT)

public:
    using QObject::QObject;

    static PlumoraSurfaceSettling menuPanel() { return PlumoraSurfaceSettling::menuPanel(); }
    static PlumoraSurfaceSettling selectorIsland() { return PlumoraSurfaceSettling::selectorIsland(); }
    // The ripple's transform for an item of the given size, as a QML Matrix4x4.
    Q_INVOKABLE static QMatrix4x4 rippleMatrix(double progress, double width, double height);
    // The settling's whole transform (PlumoraMenuWaterRipple::settlingTransform).
    Q_INVOKABLE static QMatrix4x4 settlingMatrix(double progress, double width, double height,
                                                 const plumora::PlumoraSurfaceSettling& settling);
    Q_INVOKABLE static double pulseOpacity(bool active, double seed, double seconds);
    Q_INVOKABLE static double pulseScale(bool active, double seed, double seconds);
    // The glass rim and shadow colours at a theme depth.
    Q_INVOKABLE static QColor rimColor(double depth);
    Q_INVOKABLE static QColor shadowColor(double depth);
};

} // namespace plumora
