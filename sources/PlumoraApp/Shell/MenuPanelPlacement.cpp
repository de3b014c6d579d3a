#include "PlumoraApp/Shell/MenuPanelPlacement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace plumora {

MenuPanelPlacement::MenuPanelPlacement(QList<ScreenInfo> screens,
                                       std::optional<StatusItemGeometry> statusItem)
    : m_screens(std::move(screens)), m_statusItem(std::move(statusItem))
{
}

StatusItemGeometry MenuPanelPlacement::trayCorner(const ScreenInfo& screen)
{
    const QRectF visible = screen.visibleFrame;
    const double right = visible.left() + visible.width();
    const bool onlyABottomPanel = screen.reservedEdges.top <= 0 && screen.reservedEdges.bottom > 0;
    const double y = onlyABottomPanel ? visible.top() + visible.height() : visible.top();
    return StatusItemGeometry{QRectF(right, y, 0, 0), screen.name};
}

bool MenuPanelPlacement::isOnAPanel(const QList<ScreenInfo>& screens, QPointF point)
{
    return std::any_of(screens.begin(), screens.end(), [&](const ScreenInfo& screen) {
        return screen.frame.contains(point) && !screen.visibleFrame.contains(point);
    });
}

bool MenuPanelPlacement::holds(const QRectF& rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.left() + rect.width() && point.y() > rect.top() &&
           point.y() <= rect.top() + rect.height();
}

QRectF MenuPanelPlacement::frameAt(QPointF topLeft, QSizeF size)
{
    return {std::floor(topLeft.x()), std::ceil(topLeft.y()), size.width(), size.height()};
}

std::optional<QRectF> MenuPanelPlacement::statusItemVisibleFrame() const
{
    if (!m_statusItem)
        return std::nullopt;
    if (!m_statusItem->screenName.isEmpty()) {
        for (const ScreenInfo& screen : m_screens)
            if (screen.name == m_statusItem->screenName)
                return screen.visibleFrame;
    }
    const QPointF centre = m_statusItem->frame.center();
    for (const ScreenInfo& screen : m_screens)
        if (holds(screen.frame, centre))
            return screen.visibleFrame;
    return std::nullopt;
}

std::optional<QRectF> MenuPanelPlacement::primaryVisibleFrame() const
{
    for (const ScreenInfo& screen : m_screens)
        if (screen.isMain)
            return screen.visibleFrame;
    return std::nullopt;
}

QRectF MenuPanelPlacement::visibleFrameForTopLeft(QPointF topLeft) const
{
    for (const ScreenInfo& screen : m_screens) {
        const QRectF grown =
            screen.visibleFrame.adjusted(-screenSlack, -screenSlack, screenSlack, screenSlack);
        if (holds(grown, topLeft) || holds(screen.frame, topLeft))
            return screen.visibleFrame;
    }
    if (const auto statusFrame = statusItemVisibleFrame())
        return *statusFrame;
    return primaryVisibleFrame().value_or(QRectF());
}

std::optional<QPointF> MenuPanelPlacement::anchoredTopLeft(QSizeF panel) const
{
    if (!m_statusItem)
        return std::nullopt;
    const QRectF item = m_statusItem->frame;
    const QRectF visible = statusItemVisibleFrame().value_or(primaryVisibleFrame().value_or(QRectF()));

    // The right bound is applied last: a panel wider than the screen ends at the right margin.
    double x = item.center().x() - 0.5 * panel.width();
    x = std::max(x, visible.left() + edgeMargin);
    x = std::min(x, visible.left() + visible.width() - panel.width() - edgeMargin);
    // Too tall to fit under the item: the bottom rests on the margin and the top rises.
    const double y = std::min(item.top() + item.height() + statusGap,
                              visible.top() + visible.height() - edgeMargin - panel.height());
    return QPointF(std::floor(x), std::ceil(y));
}

QPointF MenuPanelPlacement::clampedTopLeft(QPointF topLeft, QSizeF panel) const
{
    const QRectF visible = visibleFrameForTopLeft(topLeft);
    const double leftmost = visible.left() + edgeMargin;
    const double rightmost =
        std::max(visible.left() + visible.width() - panel.width() - edgeMargin, leftmost);
    const double lowest = visible.top() + visible.height() - edgeMargin - panel.height();
    const double highest = std::min(visible.top() + edgeMargin, lowest);
    return {std::min(std::max(topLeft.x(), leftmost), rightmost),
            std::min(std::max(topLeft.y(), highest), lowest)};
}

std::optional<QRectF> MenuPanelPlacement::persistentVisibleFrame() const
{
    std::optional<QRectF> visible = primaryVisibleFrame();
    if (!visible)
        visible = statusItemVisibleFrame();
    if (!visible && !m_screens.isEmpty())
        visible = m_screens.front().visibleFrame;
    return visible;
}

QRectF MenuPanelPlacement::centredPersistentFrameKeepingTop(QSizeF panel, double top) const
{
    QRectF frame = centredPersistentFrame(panel);
    const std::optional<QRectF> visible = persistentVisibleFrame();
    if (!visible)
        return frame;
    const double lowestTop = visible->top() + visible->height() - centringInset - frame.height();
    const double highestTop = std::min(visible->top() + centringInset, lowestTop);
    frame.moveTop(std::ceil(std::clamp(top, highestTop, lowestTop)));
    return frame;
}

QRectF MenuPanelPlacement::centredPersistentFrame(QSizeF panel) const
{
    const std::optional<QRectF> visible = persistentVisibleFrame();
    if (!visible)
        return {QPointF(0, 0), panel};

    const double width = std::min(panel.width(), std::max(visible->width() - 2 * centringInset, 1.0));
    const double height = std::min(panel.height(), std::max(visible->height() - 2 * centringInset, 1.0));
    return {std::floor(visible->left() + (visible->width() - width) * 0.5),
            std::ceil(visible->top() + (visible->height() - height) * 0.5), width, height};
}

bool MenuPanelPlacement::isStaleCustomTopLeft(QPointF custom, QPointF anchored) const
{
    return std::abs(custom.x() - anchored.x()) <= staleHorizontalTolerance &&
           anchored.y() - custom.y() >= staleMinimumRise &&
           custom.y() - visibleFrameForTopLeft(custom).top() <= staleTopTolerance;
}

} // namespace plumora
