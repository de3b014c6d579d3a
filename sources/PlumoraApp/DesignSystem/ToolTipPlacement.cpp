#include "PlumoraApp/DesignSystem/ToolTipPlacement.h"

#include <algorithm>

namespace plumora {

qreal toolTipWidth(qreal width, qreal windowWidth)
{
    return std::max<qreal>(0, std::min(width, windowWidth - 2 * kToolTipWindowMargin));
}

QRectF placedToolTip(const QRectF& target, const QSizeF& size, const QSizeF& window)
{
    const QRectF bounds(kToolTipWindowMargin, kToolTipWindowMargin, window.width() - 2 * kToolTipWindowMargin,
                        window.height() - 2 * kToolTipWindowMargin);
    const qreal x = target.center().x() - size.width() / 2;
    QRectF placed(QPointF(x, target.top() - kToolTipGap - size.height()), size);
    // Under the item instead, mirrored about it, when more of the tooltip shows there.
    if (placed.top() < bounds.top() || placed.bottom() > bounds.bottom()) {
        const QRectF under(QPointF(x, target.bottom() + kToolTipGap), size);
        if (under.intersected(bounds).height() > placed.intersected(bounds).height())
            placed = under;
    }
    if (placed.top() < bounds.top())
        placed.moveTop(bounds.top());
    if (placed.bottom() > bounds.bottom())
        placed.moveBottom(bounds.bottom());
    if (placed.left() < bounds.left())
        placed.moveLeft(bounds.left());
    if (placed.right() > bounds.right())
        placed.moveRight(bounds.right());
    // One taller than the window is cut at its margins.
    if (placed.top() < bounds.top())
        placed.setTop(bounds.top());
    return placed;
}

} // namespace plumora
