#pragma once

#include "PlumoraCore/Stage/WalkablePlatform.h"

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace plumora {

// Which window top edge a dragged figure hovers over. The edge it already hovers over keeps
// larger radii, so the hover does not flicker at the boundary.
namespace WindowSnapHoverDetector {

inline constexpr double acquireVerticalRadius = 24;
inline constexpr double releaseVerticalRadius = 36;
// Fraction of the avatar height by which the feet may be below a line and still take it.
inline constexpr double belowReachFraction = 0.6;

struct Result
{
    WalkablePlatform platform;
    // Between the feet and the platform's line; never negative.
    double verticalDistance = 0;
    double horizontalAlignment = 0;

    bool operator==(const Result&) const = default;
};

// `gripStageOffset` lies between the pointer and the grip point; `gripPoint` is the grip inside
// the avatar frame from its top-left. Platforms are tried in the given order; of equal
// distances the earlier wins.
std::optional<Result> hoverTarget(const QPointF& cursorStagePoint, const QPointF& gripStageOffset,
                                  const QPointF& gripPoint, const QSizeF& stageSize, const QSizeF& avatarSize,
                                  const std::vector<WalkablePlatform>& platforms,
                                  const std::optional<QString>& currentlyHoveringPlatformID,
                                  double floorOriginY);

} // namespace WindowSnapHoverDetector

} // namespace plumora
