#pragma once

#include "PlumoraCore/Stage/WalkablePlatform.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace plumora {

// The stage the figure walks on: the visible frame of its display (Qt's global coordinates, y
// down) and the stage and avatar sizes. The stage reaches below the visible frame by the Dock's
// height, so its floor is the visible frame's top plus the stage height.
struct PerchStageMetrics
{
    QRectF visibleFrame;
    QSizeF stageSize;
    QSizeF avatarSize;

    bool operator==(const PerchStageMetrics&) const = default;
};

// How window rectangles become surfaces the figure can stand on. Pure; rectangles are global
// (y down), heights are points above the stage floor.
namespace WalkablePlatformRules {

// Narrower or shorter (after clipping to the visible frame) carries no figure.
inline constexpr double minimumClipWidth = 140;
inline constexpr double minimumClipHeight = 80;
// A window covering this much of both the width and the height fills the display.
inline constexpr double fillingWidthShare = 0.92;
inline constexpr double fillingHeightShare = 0.9;
// A surface must stand higher than this.
inline constexpr double minimumHeight = 60;
// The span must exceed this much progress.
inline constexpr double minimumSpan = 0.05;
// The figure keeps this share of its height below the stage's top: all of it, since the stage
// ends at the top panel and a head above it would be cut off there.
inline constexpr double headroomShare = 1.0;
// A top edge above the figure's reach still carries it, standing lower, by at most this share of
// its height: about a title bar's depth, so it stands on the bar, never on the content.
inline constexpr double belowReachShare = 0.15;

// Height above the stage floor of a global y, on whichever display the metrics describe.
double liftAbove(double globalY, const PerchStageMetrics& metrics);
// The highest lift the figure may stand at: stage height less its avatar height.
double maximumLift(const PerchStageMetrics& metrics);

// How a top edge above the figure's reach counts: as no platform when a perch is chosen, and at
// the highest reach for a window the figure already stands on as it is moved up.
enum class TopEdgeReach { wholeFigure, clampedToReach };

// The walkable platform on a window's top edge, or none when the window is off the display,
// too small, fills the display, sits too low or (for `wholeFigure`) so high that the figure
// would stand more than a title bar's depth below it, or is too narrow for the figure.
std::optional<WalkablePlatform> windowTopEdgePlatform(const QString& id, const QRectF& windowRect,
                                                      const PerchStageMetrics& metrics,
                                                      TopEdgeReach reach = TopEdgeReach::wholeFigure);

// Where the figure stands on an interface element: centred on it (progress clamped into
// [minimumProgress, 1 − minimumProgress]) at the element's top, never below 60 points nor above
// the stage's reach.
struct ElementStand
{
    double progress = 0;
    double lift = 0;
    bool operator==(const ElementStand&) const = default;
};
ElementStand elementStand(const QRectF& elementRect, const PerchStageMetrics& metrics,
                          double minimumProgress);

} // namespace WalkablePlatformRules

} // namespace plumora
