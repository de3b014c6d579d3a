#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace plumora {

// Where the giant of the giant peek stands: 3.2 times the figure, on the figure's floor line,
// most of it beyond one screen edge and facing into the screen. Stage points, y downwards.
namespace GiantPeekGeometry {

enum class Side { left, right };

inline constexpr double giantScale = 3.2;
// The share of the giant's width left outside the stage at the left edge, and inside it at the
// right edge.
inline constexpr double leftOverhang = 0.46;
inline constexpr double rightInside = 0.38;

QSizeF giantSize(QSizeF avatarSize);
// The giant's frame at `side` of a stage of `stageSize` (none: no pack, no floor offset).
QRectF giantFrame(Side side, QSizeF avatarSize, QSizeF stageSize, const std::optional<QString>& packID);
// The giant faces into the screen: right from the left edge, left from the right edge.
inline bool facesRight(Side side)
{
    return side == Side::left;
}

} // namespace GiantPeekGeometry

} // namespace plumora
