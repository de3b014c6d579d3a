#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

// Where the slider's thumb and fill sit, and the value a pointer position or an accessibility
// adjustment gives. The value is continuous; only the accessibility adjustment steps, by a
// twentieth of the range.
struct PlumoraMenuLiquidGlassSliderGeometry
{
    static constexpr double shellHeight = 34;
    static constexpr double trackHeight = 8;
    static constexpr double thumbDiameter = 26;

    double usableWidth = thumbDiameter;
    double travel = 1;
    double thumbCenterX = thumbDiameter / 2;
    double fillWidth = 0;

    static PlumoraMenuLiquidGlassSliderGeometry forWidth(double width, double fraction);
};

namespace PlumoraMenuLiquidGlassSliderMath {

// (value − lower) / span held to 0…1; 0 for an empty or inverted range.
double fraction(double value, double lower, double upper);
// The value under horizontal position `x` of a control `width` wide; nothing for an empty or
// inverted range. The half-thumb at each end maps to the bounds.
std::optional<double> valueAt(double x, double width, double lower, double upper);
// One accessibility step up or down, held within the bounds.
double incremented(double value, double lower, double upper);
double decremented(double value, double lower, double upper);

} // namespace PlumoraMenuLiquidGlassSliderMath

// The slider's maths as QML reads it.
class PlumoraMenuLiquidGlassSliderMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double shellHeight READ shellHeight CONSTANT)
    Q_PROPERTY(double trackHeight READ trackHeight CONSTANT)
    Q_PROPERTY(double thumbDiameter READ thumbDiameter CONSTANT)

public:
    using QObject::QObject;

    static double shellHeight() { return PlumoraMenuLiquidGlassSliderGeometry::shellHeight; }
    static double trackHeight() { return PlumoraMenuLiquidGlassSliderGeometry::trackHeight; }
    static double thumbDiameter() { return PlumoraMenuLiquidGlassSliderGeometry::thumbDiameter; }

    Q_INVOKABLE static double fraction(double value, double lower, double upper);
    Q_INVOKABLE static double travel(double width);
    Q_INVOKABLE static double thumbCenterX(double width, double fraction);
    Q_INVOKABLE static double fillWidth(double width, double fraction);
    // The value under `x`, or `value` unchanged when the range is empty.
    Q_INVOKABLE static double valueAt(double x, double width, double lower, double upper, double value);
    Q_INVOKABLE static double incremented(double value, double lower, double upper);
    Q_INVOKABLE static double decremented(double value, double lower, double upper);
};

} // namespace plumora
