#include "PlumoraApp/Desktop/Interaction/DesktopChatPasteEventMonitor.h"

#include "PlumoraApp/Chat/DesktopChatComposerModel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

namespace plumora {

DesktopChatPasteEventMonitor::DesktopChatPasteEventMonitor(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

DesktopChatPasteEventMonitor::~DesktopChatPasteEventMonitor()
{
    remove();
}

void DesktopChatPasteEventMonitor::install()
{
    if (m_installed || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

void DesktopChatPasteEventMonitor::remove()
{
    if (!m_installed)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_installed = false;
}

bool DesktopChatPasteEventMonitor::isPasteShortcut(const QKeyEvent& event)
{
    if (event.key() != Qt::Key_V)
        return false;
    return event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
}

bool DesktopChatPasteEventMonitor::handle(const QKeyEvent& event)
{
    if (!m_enabled || !isPasteShortcut(event))
        return false;
    // True when the clipboard's images became attachments: the key is then consumed.
    return m_parts.composer.pasteClipboardAttachments();
}

bool DesktopChatPasteEventMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // A key reaches the window first and is then handed on to its focused item: looking at the
    // window's copy alone handles each press once. The object is asked through Qt's meta-object
    // system rather than a call on it: an application's filter sees the objects of every library,
    // and some (Qt WebEngine's) are built without the type information that checked builds verify.
    if (event->type() == QEvent::KeyPress && QWindow::staticMetaObject.cast(watched))
        return handle(*static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

} // namespace plumora
