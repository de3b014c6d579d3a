#pragma once

#include "PlumoraCore/Stage/DesktopCursorAttentionPose.h"

#include <QPointF>
#include <QSizeF>

namespace plumora {

// Which way the figure looks at the pointer: one of nine gaze poses from the pointer's offset to
// the figure's head line, with dead zones around it. Stage points, y down. Pure.
namespace DesktopCursorAttentionGeometry {

// A pose must be seen this long before it plays, so the gaze does not flicker on a boundary.
inline constexpr double stabilitySeconds = 0.12;
// Autonomy holds still this long after a pose starts playing.
inline constexpr double holdSeconds = 2.6;

// Below the figure's top edge.
double headLine(double figureHeight);
// Half the width and half the height of the zone that counts as straight ahead.
double horizontalDeadZone(double figureWidth);
double verticalDeadZone(double figureHeight);

// The pose for a pointer at `pointer` and a figure whose frame starts at `origin` (top-left)
// with `avatarSize`, standing at `progress` along the floor. The figure only looks sideways
// toward the middle of the stage: a pointer beyond it on the side of the nearer end gets the
// level centre pose.
DesktopCursorAttentionPose pose(QPointF pointer, QPointF origin, QSizeF avatarSize, double progress);

} // namespace DesktopCursorAttentionGeometry

} // namespace plumora
