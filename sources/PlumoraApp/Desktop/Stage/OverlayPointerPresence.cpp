#include "PlumoraApp/Desktop/Stage/OverlayPointerPresence.h"

#include <QEvent>

namespace plumora {

OverlayPointerPresence::OverlayPointerPresence(QObject* parent) : QObject(parent) {}

OverlayPointerPresence::~OverlayPointerPresence()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void OverlayPointerPresence::setWindow(QWindow* window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    // A window filters its own events before it handles them.
    if (m_window)
        m_window->installEventFilter(this);
    setInside(false);
    emit windowChanged();
}

bool OverlayPointerPresence::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Enter)
            setInside(true);
        else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
            setInside(false);
    }
    return false;
}

void OverlayPointerPresence::setInside(bool inside)
{
    if (inside == m_inside)
        return;
    m_inside = inside;
    emit insideChanged();
}

} // namespace plumora
