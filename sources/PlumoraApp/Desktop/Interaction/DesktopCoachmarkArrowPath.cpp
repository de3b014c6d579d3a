#include "PlumoraApp/Desktop/Interaction/DesktopCoachmarkArrowPath.h"

namespace plumora {

DesktopCoachmarkArrowPoints desktopCoachmarkArrowPoints(const QRectF& rect)
{
    const double midY = rect.center().y();
    const QPointF start(rect.left() + 0.64 * rect.width(), rect.top() + 2);
    const QPointF tip(rect.left() + 0.4 * rect.width(), rect.bottom() - 2);
    return {.start = start,
            .control1 = {rect.right() + 4, midY - 8},
            .control2 = {rect.left() - 2, midY + 16},
            .tip = tip,
            .headLeft = {tip.x() - 14, tip.y() - 7.7},
            .headRight = {tip.x() + 4.9, tip.y() - 14}};
}

void DesktopCoachmarkArrowPath::setSize(const QSizeF& size)
{
    if (size == m_size)
        return;
    m_size = size;
    m_points = desktopCoachmarkArrowPoints(QRectF(QPointF(0, 0), size));
    Q_EMIT pathChanged();
}

} // namespace plumora
