#include "PlumoraApp/Shell/MenuPanelDismissal.h"

#include "PlumoraApp/Shell/ApplicationActivation.h"
#include "PlumoraPlatformKit/Input/ModifierKeyMonitor.h"
#include "PlumoraPlatformKit/Pointer/PointerSource.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace plumora {

MenuPanelDismissal::MenuPanelDismissal(const MenuPanelDismissalParts& parts, QObject* parent)
    : QObject(parent), m_pointer(parts.pointer), m_panel(parts.panel), m_activation(parts.activation),
      m_ownWindows(parts.ownWindows), m_dismissalRecheck(parts.clock)
{
    qGuiApp->installEventFilter(this);
    connect(&parts.keys, &ModifierKeyMonitor::nonModifierInputPressed, this,
            [this](NonModifierInput input, quint64 timestamp) {
                if (input == NonModifierInput::pointerButton)
                    handlePointerPressedAnywhere(timestamp);
            });
    connect(&m_activation, &ApplicationActivation::activeChanged, this, [this](bool active) {
        if (!active) {
            if (m_watching && automaticDismissalSuppressed())
                m_turnedAwayWhileHeld = true;
            closeSoon();
        } else {
            m_turnedAwayWhileHeld = false;
        }
    });
}

void MenuPanelDismissal::setWatching(bool watching)
{
    m_watching = watching;
    if (!watching)
        m_turnedAwayWhileHeld = false;
}

void MenuPanelDismissal::panelHoldMayHaveEnded()
{
    // The focus left while the sign-up still held the panel (a window manager that gives it to
    // the companion's windows as they first show); nothing else would judge that loss again.
    if (!m_turnedAwayWhileHeld || automaticDismissalSuppressed())
        return;
    m_turnedAwayWhileHeld = false;
    if (m_panel.dismissablePanelShown() && !m_activation.isActive())
        closeSoon();
}

MenuPanelDismissal::~MenuPanelDismissal()
{
    qGuiApp->removeEventFilter(this);
}

bool MenuPanelDismissal::automaticDismissalSuppressed() const
{
    if (m_panel.outsideSignInPending())
        return false;
    if (m_suppressAutomaticDismissal)
        return true;
    return m_panel.panelHeldOpen();
}

void MenuPanelDismissal::setAutomaticDismissalSuppressed(bool suppressed)
{
    m_suppressAutomaticDismissal = suppressed;
    if (suppressed || !m_panel.dismissablePanelShown())
        return;
    // A dialog the menu opened has just closed; if the user went on to another program
    // meanwhile, the panel follows.
    m_dismissalRecheck.start(dismissalRecheckDelay, [this] {
        if (!automaticDismissalSuppressed() && m_panel.dismissablePanelShown() && !m_activation.isActive())
            m_panel.dismissPanel();
    });
}

void MenuPanelDismissal::closeSoon()
{
    if (automaticDismissalSuppressed())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!automaticDismissalSuppressed())
                m_panel.dismissPanel();
        },
        Qt::QueuedConnection);
}

void MenuPanelDismissal::handlePointerPressedAnywhere(quint64 timestamp)
{
    // The desktop reports presses in every program, this one included, so the panel and the
    // icon are left out here as they are for this application's own clicks. A press on another
    // of this application's windows is judged by that window's event: the desktop's report comes
    // on its own connection, often after the click has already acted (a tap on the companion's
    // bubble that shows the panel), and would close the panel that click just kept. By then the
    // window may no longer take a press there (the tapped bubble has gone), so a report of a
    // press the window has already received is known by its time.
    if (!m_watching || !m_panel.dismissablePanelShown() || reportsOwnWindowPress(timestamp))
        return;
    const QPointF pointer = m_pointer.location();
    if (m_ownWindows.takesPressAt(pointer))
        return;
    if (isOutsideClick(pointer))
        closeSoon();
}

bool MenuPanelDismissal::reportsOwnWindowPress(quint64 timestamp) const
{
    // A report stamped before the window's latest press yet within the lag is of that press, or
    // of one elsewhere that this later press has overtaken.
    if (timestamp == 0 || !m_lastOwnWindowPressTime || timestamp > *m_lastOwnWindowPressTime)
        return false;
    return *m_lastOwnWindowPressTime - timestamp <= windowPressStampLag;
}

bool MenuPanelDismissal::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses and keys of windows count. The object is asked through Qt's meta-object system
    // rather than a call on it: this filter sees the objects of every library in the program, and
    // some (Qt WebEngine's) are built without the type information that checked builds verify.
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::KeyPress) ||
        !QWindow::staticMetaObject.cast(watched))
        return QObject::eventFilter(watched, event);
    // Kept while the panel is closed too: the click may show it (the radial menu's Menu button, a
    // right-click on the figure), and the desktop's report of its press then comes after.
    if (event->type() == QEvent::MouseButtonPress)
        m_lastOwnWindowPressTime = static_cast<QMouseEvent*>(event)->timestamp();
    if (!m_watching)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_panel.dismissablePanelShown() &&
            !automaticDismissalSuppressed()) {
            m_panel.dismissPanel();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (m_panel.dismissablePanelShown() && !automaticDismissalSuppressed() &&
            isOutsideClick(static_cast<QMouseEvent*>(event)->globalPosition()))
            m_panel.dismissPanel();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace plumora
