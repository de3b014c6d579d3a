#include "PlumoraApp/Gags/VacuumFlightPose.h"

#include <algorithm>
#include <cmath>

namespace plumora {

double VacuumFlightPose::easedProgress(double elapsed, double duration)
{
    if (!(duration > 0))
        return 1;
    const double progress = std::clamp(elapsed / duration, 0.0, 1.0);
    return progress * progress * progress;
}

VacuumFlightPose VacuumFlightPose::at(double elapsed, double duration, const QRectF& source, QPointF mouth)
{
    const double e = easedProgress(elapsed, duration);
    const double t = elapsed;
    // The wobble keeps its amplitude to the end.
    const QPointF jitter(4 * (std::sin(47 * t) + 0.5 * std::sin(83 * t)),
                         4 * (std::cos(53 * t) + 0.5 * std::cos(71 * t)));
    const QPointF start = source.center();
    VacuumFlightPose pose;
    pose.center = start + (mouth - start) * e + jitter;
    pose.scale = 1 - (1 - endScale) * e;
    pose.rotationDegrees = endRotationDegrees * e;
    pose.opacity = e <= fadeStart ? 1.0 : std::max(0.0, (1 - e) / (1 - fadeStart));
    pose.shadowOpacity = shadowStartOpacity * (1 - e);
    return pose;
}

QPointF VacuumFlightPose::mouthAnchor(std::optional<QPointF> mouthBone, QPointF figureOrigin,
                                      QSizeF figureSize, QPointF fallback)
{
    if (!mouthBone)
        return fallback;
    return figureOrigin + *mouthBone + QPointF(0, mouthBoneDrop * figureSize.height());
}

QPointF VacuumFlightPose::fallbackMouth(QPointF figureOrigin, QSizeF figureSize)
{
    return figureOrigin + QPointF(figureSize.width() * 0.5, figureSize.height() * 0.42);
}

} // namespace plumora
