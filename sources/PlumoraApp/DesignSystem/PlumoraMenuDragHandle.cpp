#include "PlumoraApp/DesignSystem/PlumoraMenuDragHandle.h"

#include "PlumoraApp/DesignSystem/PanelDragPointer.h"
#include "PlumoraPlatformKit/Pointer/PointerSource.h"

#include <QGuiApplication>
#include <QLineF>
#include <QStyleHints>

namespace plumora {

PlumoraMenuDragHandle::PlumoraMenuDragHandle(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_pointer(parts.pointer), m_screenPoint(parts.screenPoint),
      m_dragThreshold(parts.dragThreshold.value_or(QGuiApplication::styleHints()->startDragDistance())),
      m_pendingSingleClick(parts.clock)
{
}

Duration PlumoraMenuDragHandle::doubleClickInterval() const
{
    return m_pointer.doubleClickInterval();
}

QPointF PlumoraMenuDragHandle::screenPoint() const
{
    return m_screenPoint.screenPosition();
}

// Counts clicks as the desktop does: a press within one double-click interval of the previous
// press, near where it went down, continues the series.
int PlumoraMenuDragHandle::clickCountForPress()
{
    const Duration now = m_clock.monotonicNow();
    const bool continues = m_lastPressAt && now - *m_lastPressAt <= doubleClickInterval() &&
                           QLineF(m_lastPressPoint, m_pressPoint).length() <= m_dragThreshold;
    m_lastPressAt = now;
    m_lastPressPoint = m_pressPoint;
    return continues ? m_clickCount + 1 : 1;
}

void PlumoraMenuDragHandle::press(QPointF point)
{
    m_pressed = true;
    m_pressPoint = point;
    m_clickCount = clickCountForPress();
}

void PlumoraMenuDragHandle::move(QPointF point)
{
    if (!m_pressed)
        return;
    if (!m_dragging) {
        if (QLineF(m_pressPoint, point).length() < m_dragThreshold)
            return;
        m_dragging = true;
        m_pendingSingleClick.stop();
        m_dragDidMove = false;
        Q_EMIT dragBegan(screenPoint());
        // A press that became a drag starts no click series.
        m_lastPressAt.reset();
        return;
    }
    m_dragDidMove = true;
    Q_EMIT dragChanged(screenPoint());
}

void PlumoraMenuDragHandle::release(QPointF point)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_dragging)
        endDrag(point);
    mouseUp();
}

void PlumoraMenuDragHandle::cancel()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_dragging)
        endDrag(m_pressPoint);
    m_dragDidMove = false;
}

void PlumoraMenuDragHandle::endDrag(QPointF point)
{
    m_dragging = false;
    // A drag that began and ended without a reported change still moved when it ended elsewhere.
    if (!m_dragDidMove)
        m_dragDidMove = point != m_pressPoint;
    Q_EMIT dragEnded(screenPoint());
}

void PlumoraMenuDragHandle::mouseUp()
{
    if (!m_dragDidMove) {
        m_pendingSingleClick.stop();
        if (m_clickCount >= 2) {
            Q_EMIT doubleClick();
        } else {
            m_pendingSingleClick.start(doubleClickInterval(), [this] { Q_EMIT singleClick(); });
        }
    }
    m_dragDidMove = false;
}

} // namespace plumora
