#pragma once

#include "PlumoraCore/Stage/PlumoraDockEdge.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace plumora {

// Converts between the figure's progress along the stage floor (0 at the left end, 1 at the
// right end) and stage coordinates (points, origin at the stage's top-left, y downward), and
// holds the per-pack corrections of the artwork. Every feature that places the figure goes
// through here so that they all line up.
namespace DesktopStageMath {

// Fraction of the avatar width by which the avatar frame may pass either side edge.
inline constexpr double edgeReachFactor = 0.12;
inline constexpr double desiredFootOverlapFactor = 0;
inline constexpr double maxFootOverlap = 0;

double edgeReach(const QSizeF& avatarSize);
double footOverlap(const QSizeF& avatarSize);
// Never below 1, so progress arithmetic never divides by zero.
double availableWidth(const QSizeF& stageSize, const QSizeF& avatarSize);
// The x of the avatar frame's left side.
double originX(double progress, const QSizeF& stageSize, const QSizeF& avatarSize);
double unclampedProgress(double centerX, const QSizeF& stageSize, const QSizeF& avatarSize);
// Clamped to 0...1.
double progress(double centerX, const QSizeF& stageSize, const QSizeF& avatarSize);
// The y of the avatar frame's top when it stands on the floor.
double floorOriginY(const QSizeF& stageSize, const QSizeF& avatarSize);
// The same with the figure's floor offset given: how far its frame sits below the floor so that
// its feet, not the frame's bottom edge, touch the ground.
double standingOriginY(const QSizeF& stageSize, const QSizeF& avatarSize, double lift, double floorOffset);
// A positive lift raises the figure; the pack's floor offset lowers it.
double avatarOriginY(const QSizeF& stageSize, const QSizeF& avatarSize, double lift,
                     const std::optional<QString>& packID);
// Top-left of the avatar frame at `progress` along the floor and `lift` above it.
QPointF avatarOrigin(double progress, double lift, const QSizeF& stageSize, const QSizeF& avatarSize,
                     const std::optional<QString>& packID);

double courierWalkLineDrop(const std::optional<QString>& packID);
double courierFigureScale(const std::optional<QString>& packID);
double floorVisualOffset(const std::optional<QString>& packID);
double turnFacingHorizontalCorrection(const std::optional<QString>& packID, bool facingRight);

} // namespace DesktopStageMath

} // namespace plumora
