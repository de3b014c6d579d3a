#include "PlumoraApp/Gags/JobChaseGeometry.h"

#include <algorithm>
#include <cmath>

namespace plumora::JobChaseGeometry {

double flightTarget(bool facingRight)
{
    return facingRight ? fleeLeftTarget : fleeRightTarget;
}

EntrySide entrySide(bool facingRight)
{
    return facingRight ? EntrySide::trailing : EntrySide::leading;
}

double runDuration(double start, double target, std::optional<double> firstRunVariantSpeed)
{
    const double delta = target - start;
    const double divisor = firstRunVariantSpeed ? std::max(slowestDivisor, *firstRunVariantSpeed) : 1.0;
    const double base = delta == 0 ? 0 : std::abs(delta) * secondsPerDistance;
    return runStretch * std::max(shortestBaseRun, base / divisor);
}

QSizeF pictureSize(QSizeF imageSize, QSizeF stageSize)
{
    const double height = pictureHeightShare * stageSize.height();
    const double aspect = imageSize.width() > 0 && imageSize.height() > 0
                              ? imageSize.width() / imageSize.height()
                              : aspectWithoutSize;
    return {aspect * height, height};
}

QRectF pictureFrame(QSizeF imageSize, EntrySide side, double elapsed, double slideDuration, QSizeF stageSize,
                    double dockHeight)
{
    const QSizeF size = pictureSize(imageSize, stageSize);
    const double from = side == EntrySide::trailing ? stageSize.width() : -size.width();
    const double to = side == EntrySide::trailing ? -size.width() : stageSize.width();
    const double standing = stageSize.height() - size.height() - dockHeight;
    const double y = standing > 0 ? standing : 0;
    const double slide = slideDuration > shortestSlide ? slideDuration : shortestSlide;
    const double progress = std::clamp(elapsed / slide, 0.0, 1.0);
    return {QPointF(from + (to - from) * progress, y), size};
}

} // namespace plumora::JobChaseGeometry
