#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class PanelDragPointer;
class PointerSource;

// Turns raw pointer input on the panel header into single-click, double-click and drag reports
// with screen points. A single click is reported one double-click interval late, so that a second
// click can replace it with a double click; a press that turned into a drag reports no click.
// The view feeds it press, move and release in its own coordinates; the points it reports are
// the pointer's screen position at that moment.
class PlumoraMenuDragHandle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built with the clock by the panel's owner")

public:
    struct Parts
    {
        Clock& clock;
        // The desktop's pointer, whose double-click interval is asked each time it is needed, so
        // a change in the desktop's settings counts from the next press.
        const PointerSource& pointer;
        // The pointer's screen position at each report.
        const PanelDragPointer& screenPoint;
        // The distance in view points a press must move before it becomes a drag
        // (QStyleHints::startDragDistance when unset).
        std::optional<double> dragThreshold = std::nullopt;
    };

    explicit PlumoraMenuDragHandle(Parts parts, QObject* parent = nullptr);

    // The pointer went down, moved or came up at `point` in the view's coordinates.
    Q_INVOKABLE void press(QPointF point);
    Q_INVOKABLE void move(QPointF point);
    Q_INVOKABLE void release(QPointF point);
    // The system took the pointer away (a grab ended without a release): a drag under way ends.
    Q_INVOKABLE void cancel();

    bool isDragging() const { return m_dragging; }
    bool hasPendingSingleClick() const { return m_pendingSingleClick.isActive(); }

Q_SIGNALS:
    void singleClick();
    void doubleClick();
    void dragBegan(QPointF screenPoint);
    void dragChanged(QPointF screenPoint);
    void dragEnded(QPointF screenPoint);

private:
    Duration doubleClickInterval() const;
    QPointF screenPoint() const;
    int clickCountForPress();
    void endDrag(QPointF point);
    void mouseUp();

    Clock& m_clock;
    const PointerSource& m_pointer;
    const PanelDragPointer& m_screenPoint;
    double m_dragThreshold;
    ClockTimer m_pendingSingleClick;

    bool m_pressed = false;
    bool m_dragging = false;
    bool m_dragDidMove = false;
    QPointF m_pressPoint;
    int m_clickCount = 0;
    std::optional<Duration> m_lastPressAt;
    QPointF m_lastPressPoint;
};

} // namespace plumora
