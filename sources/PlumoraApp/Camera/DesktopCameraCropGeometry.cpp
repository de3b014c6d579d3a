#include "PlumoraApp/Camera/DesktopCameraCropGeometry.h"

#include <algorithm>

namespace plumora::DesktopCameraCropGeometry {

QRectF clampedRect(const QRectF& rect, const QRectF& bounds)
{
    const QRectF r = rect.normalized();
    double x = std::max(r.left(), bounds.left());
    double y = std::max(r.top(), bounds.top());
    if (bounds.right() < x + r.width())
        x = bounds.right() - r.width();
    if (bounds.bottom() < y + r.height())
        y = bounds.bottom() - r.height();
    return {x, y, r.width(), r.height()};
}

QRectF cropFrame(const QRectF& companionFrame, const QSizeF& offset, const QSizeF& size,
                 const QSizeF& stageSize)
{
    const QPointF centre(companionFrame.center().x() + offset.width(),
                         companionFrame.center().y() + offset.height());
    const QRectF frame(centre.x() - size.width() * 0.5, centre.y() - size.height() * 0.5, size.width(),
                       size.height());
    return clampedRect(frame, QRectF(QPointF(0, 0), stageSize));
}

QRectF movedFrame(const QRectF& startFrame, const QPointF& translation, const QRectF& bounds)
{
    return clampedRect(startFrame.translated(translation), bounds);
}

QRectF resizedFrame(const QRectF& f, DesktopCameraCropCorner corner, const QPointF& t, const QRectF& b)
{
    double left = f.left();
    double top = f.top();
    double right = f.right();
    double bottom = f.bottom();
    const bool movesLeft =
        corner == DesktopCameraCropCorner::topLeft || corner == DesktopCameraCropCorner::bottomLeft;
    const bool movesTop =
        corner == DesktopCameraCropCorner::topLeft || corner == DesktopCameraCropCorner::topRight;
    // The minimum side is applied before the bounds, so the stage's edge stops a moving edge first.
    if (movesLeft)
        left = std::max(b.left(), std::min(f.right() - minimumCropSide, f.left() + t.x()));
    else
        right = std::min(b.right(), std::max(f.left() + minimumCropSide, f.right() + t.x()));
    if (movesTop)
        top = std::max(b.top(), std::min(f.bottom() - minimumCropSide, f.top() + t.y()));
    else
        bottom = std::min(b.bottom(), std::max(f.top() + minimumCropSide, f.bottom() + t.y()));
    return clampedRect(QRectF(QPointF(left, top), QPointF(right, bottom)), b);
}

QSizeF storedOffset(const QRectF& frame, const QPointF& companionCentre)
{
    return {frame.center().x() - companionCentre.x(), frame.center().y() - companionCentre.y()};
}

QRectF trackingSquare(const QRectF& companionFrame, const QSizeF& stageSize)
{
    const double half = trackingSquareSide / 2;
    return clampedRect(QRectF(companionFrame.center().x() - half, companionFrame.center().y() - half,
                              trackingSquareSide, trackingSquareSide),
                       QRectF(QPointF(0, 0), stageSize));
}

} // namespace plumora::DesktopCameraCropGeometry
