#pragma once

#include <QRectF>

namespace plumora {

// Where the desktop stage's floor lies on a screen, in Qt's global coordinates (y down). The
// stage spans the companion's visible frame and reaches down over a bottom Dock platform, so
// its floor is the visible frame's bottom plus the Dock's height. Every place that turns a
// screen edge (a window top, an element, the Dock) into a lift goes through here, so a display
// that does not start at y = 0 gives the same lifts as the main one.
namespace DesktopLocomotionGeometry {

// The floor's y: the visible frame's bottom plus `dockHeight` (0 without a Dock platform).
double stageFloorY(const QRectF& visibleFrame, double dockHeight);
// The lift of a surface whose top is at `topY`: how many points it stands above the floor.
double liftAboveStageFloor(double topY, const QRectF& visibleFrame, double dockHeight);

} // namespace DesktopLocomotionGeometry

} // namespace plumora
