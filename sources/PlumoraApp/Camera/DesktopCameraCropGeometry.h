#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>

namespace plumora {

// The crop frame's four corner handles, in the order the overlay draws them.
enum class DesktopCameraCropCorner { topLeft, topRight, bottomLeft, bottomRight };
inline constexpr std::array<DesktopCameraCropCorner, 4> allDesktopCameraCropCorners{
    DesktopCameraCropCorner::topLeft, DesktopCameraCropCorner::topRight, DesktopCameraCropCorner::bottomLeft,
    DesktopCameraCropCorner::bottomRight};

// The framing's pure geometry, in stage points (origin top-left, y down). The crop frame is kept
// as an offset of its centre from the companion's centre and a size, so it travels with the
// companion.
namespace DesktopCameraCropGeometry {

inline constexpr double minimumCropSide = 160;
inline constexpr double trackingSquareSide = 360;

// `rect` moved, never resized, to lie inside `bounds` as far as its size allows. The maximum
// edges win: a rectangle larger than the bounds sits flush with their right and bottom edges.
QRectF clampedRect(const QRectF& rect, const QRectF& bounds);

// The stored crop frame around the companion frame, pushed inside the stage.
QRectF cropFrame(const QRectF& companionFrame, const QSizeF& offset, const QSizeF& size,
                 const QSizeF& stageSize);
// The frame at the drag's start moved by the translation, kept inside the stage.
QRectF movedFrame(const QRectF& startFrame, const QPointF& translation, const QRectF& bounds);
// The frame at the drag's start with `corner` dragged by the translation: the two edges meeting
// there move, each keeping 160 points from the opposite edge unless the bounds stop it first.
QRectF resizedFrame(const QRectF& startFrame, DesktopCameraCropCorner corner, const QPointF& translation,
                    const QRectF& bounds);
// The offset and size to store for a frame, relative to the companion's centre.
QSizeF storedOffset(const QRectF& frame, const QPointF& companionCentre);
// The 360-point square centred on the companion, kept inside the stage.
QRectF trackingSquare(const QRectF& companionFrame, const QSizeF& stageSize);

} // namespace DesktopCameraCropGeometry

} // namespace plumora
