#pragma once

#include <QColor>
#include <QMatrix4x4>
#include <QObject>
#include <QTransform>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The water ripple that the panel surface settles with: while `progress` runs from 0 to 1 the
// surface bobs by at most 3 points and stretches about its vertical centre line by at most
// 0.9 %, the swing shrinking linearly to nothing; both ends are exactly at rest.
struct PlumoraMenuWaterRipple
{
    double amplitude = 0;    // points
    double phase = 0;        // radians
    double displacement = 0; // points, downwards
    double horizontalScale = 1;

    static PlumoraMenuWaterRipple at(double progress);
    // Maps (x, y) of a view `width` wide to (w/2 + sx (x − w/2), y + δ).
    static QTransform transform(double progress, double width, double height);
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

public:
    using QObject::QObject;

    // The ripple's transform for an item of the given size, as a QML Matrix4x4.
    Q_INVOKABLE static QMatrix4x4 rippleMatrix(double progress, double width, double height);
    Q_INVOKABLE static double pulseOpacity(bool active, double seed, double seconds);
    Q_INVOKABLE static double pulseScale(bool active, double seed, double seconds);
    // The glass rim and shadow colours at a theme depth.
    Q_INVOKABLE static QColor rimColor(double depth);
    Q_INVOKABLE static QColor shadowColor(double depth);
};

} // namespace plumora
