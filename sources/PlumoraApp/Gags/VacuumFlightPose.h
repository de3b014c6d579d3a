#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

// Where the snapshot of a vacuumed window stands at one instant of its flight: it leaves the
// window's place, shrinks, turns and wobbles, pulled ever faster into the mouth, and fades out
// at the very end. A pure function of the time since the flight started. Stage coordinates.
// In QML a `vacuumFlightPose`.
struct VacuumFlightPose
{
    Q_GADGET
    QML_VALUE_TYPE(vacuumFlightPose)
    Q_PROPERTY(QPointF center MEMBER center CONSTANT)
    Q_PROPERTY(double scale MEMBER scale CONSTANT)
    Q_PROPERTY(double rotationDegrees MEMBER rotationDegrees CONSTANT)
    Q_PROPERTY(double opacity MEMBER opacity CONSTANT)
    Q_PROPERTY(double shadowOpacity MEMBER shadowOpacity CONSTANT)

public:
    QPointF center;
    double scale = 1;
    double rotationDegrees = 0;
    double opacity = 1;
    double shadowOpacity = 0.25;

    static constexpr double endScale = 0.02;
    static constexpr double endRotationDegrees = 26;
    static constexpr double fadeStart = 0.94;
    static constexpr double shadowStartOpacity = 0.25;
    // The mouth sits this share of the figure's height below the mouth bone's reported place.
    static constexpr double mouthBoneDrop = 0.28;

    // `elapsed` seconds since the flight started (not clamped), its `duration`, where the window
    // stood and where the mouth is.
    static VacuumFlightPose at(double elapsed, double duration, const QRectF& source, QPointF mouth);
    // The cubic ease of the flight's progress; 1 for a flight without duration.
    static double easedProgress(double elapsed, double duration);
    // The mouth: below the mouth bone (in the figure's view) when the scene has one, else the
    // stage's own point.
    static QPointF mouthAnchor(std::optional<QPointF> mouthBone, QPointF figureOrigin, QSizeF figureSize,
                               QPointF fallback);
    // The stage's mouth point when the scene gives none: centred, a little above the middle.
    static QPointF fallbackMouth(QPointF figureOrigin, QSizeF figureSize);

    bool operator==(const VacuumFlightPose&) const = default;
};

} // namespace plumora
