#include "PlumoraCore/Stage/WindowSnapHoverDetector.h"

#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <cmath>

namespace plumora::WindowSnapHoverDetector {

std::optional<Result> hoverTarget(const QPointF& cursorStagePoint, const QPointF& gripStageOffset,
                                  const QPointF& gripPoint, const QSizeF& stageSize, const QSizeF& avatarSize,
                                  const std::vector<WalkablePlatform>& platforms,
                                  const std::optional<QString>& currentlyHoveringPlatformID,
                                  double floorOriginY)
{
    const QPointF origin = cursorStagePoint - gripStageOffset - gripPoint;
    const double hoverProgress =
        DesktopStageMath::progress(origin.x() + avatarSize.width() / 2, stageSize, avatarSize);
    if (platforms.empty())
        return std::nullopt;

    const double feetY = origin.y() + avatarSize.height();
    const double floorLineY = floorOriginY + avatarSize.height();
    const double belowReach = belowReachFraction * avatarSize.height();

    const WalkablePlatform* best = nullptr;
    double bestDistance = 0;
    for (const auto& platform : platforms) {
        if (!platform.contains(hoverProgress))
            continue;
        const double d = feetY - (floorLineY - platform.height);
        const bool isCurrent = currentlyHoveringPlatformID && platform.id == *currentlyHoveringPlatformID;
        const double radius = isCurrent ? (d >= 0 ? 12 + belowReach : releaseVerticalRadius)
                                        : (d >= 0 ? belowReach : acquireVerticalRadius);
        const double distance = std::abs(d);
        if (distance > radius)
            continue;
        if (!best || distance < bestDistance) {
            best = &platform;
            bestDistance = distance;
        }
    }
    if (!best)
        return std::nullopt;
    return Result{*best, bestDistance, 1};
}

} // namespace plumora::WindowSnapHoverDetector
