#include "PlumoraApp/Desktop/Locomotion/WalkablePlatformRules.h"

#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionGeometry.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <algorithm>

namespace plumora::WalkablePlatformRules {

double liftAbove(double globalY, const PerchStageMetrics& metrics)
{
    // The stage reaches below the visible frame by the Dock platform's height.
    const double dockHeight = std::max(0.0, metrics.stageSize.height() - metrics.visibleFrame.height());
    return DesktopLocomotionGeometry::liftAboveStageFloor(globalY, metrics.visibleFrame, dockHeight);
}

double maximumLift(const PerchStageMetrics& metrics)
{
    return metrics.stageSize.height() - headroomShare * metrics.avatarSize.height();
}

std::optional<WalkablePlatform> windowTopEdgePlatform(const QString& id, const QRectF& windowRect,
                                                      const PerchStageMetrics& metrics, TopEdgeReach reach)
{
    const QRectF& visible = metrics.visibleFrame;
    const QRectF clip = windowRect.intersected(visible);
    if (clip.isEmpty())
        return std::nullopt;
    if (clip.width() <= minimumClipWidth || clip.height() <= minimumClipHeight)
        return std::nullopt;
    const double widthShare = clip.width() / std::max(1.0, visible.width());
    const double heightShare = clip.height() / std::max(1.0, visible.height());
    if (widthShare >= fillingWidthShare && heightShare >= fillingHeightShare)
        return std::nullopt;
    // A top edge so near the stage's top that the figure, held inside the screen, would stand
    // further below it than a title bar is deep is no perch: it would cover the window's content
    // and drop off as soon as the window moved.
    double height = liftAbove(clip.top(), metrics);
    if (height > maximumLift(metrics)) {
        if (reach == TopEdgeReach::wholeFigure &&
            height - maximumLift(metrics) > belowReachShare * metrics.avatarSize.height())
            return std::nullopt;
        height = maximumLift(metrics);
    }
    if (!(height > minimumHeight))
        return std::nullopt;
    const double half = 0.5 * metrics.avatarSize.width();
    const double leading = DesktopStageMath::progress(clip.left() - visible.left() + half, metrics.stageSize,
                                                      metrics.avatarSize);
    const double trailing = DesktopStageMath::progress(clip.right() - visible.left() - half,
                                                       metrics.stageSize, metrics.avatarSize);
    if (!(trailing > leading + minimumSpan))
        return std::nullopt;
    return WalkablePlatform{id, height, leading, trailing};
}

ElementStand elementStand(const QRectF& elementRect, const PerchStageMetrics& metrics, double minimumProgress)
{
    const double lift =
        std::max(minimumHeight, std::min(maximumLift(metrics), liftAbove(elementRect.top(), metrics)));
    const double centre = elementRect.center().x() - metrics.visibleFrame.left();
    const double progress =
        std::clamp(DesktopStageMath::progress(centre, metrics.stageSize, metrics.avatarSize), minimumProgress,
                   1.0 - minimumProgress);
    return {progress, lift};
}

} // namespace plumora::WalkablePlatformRules
