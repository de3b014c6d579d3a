#include "PlumoraApp/Shell/ApplicationActivation.h"
#include "PlumoraApp/Shell/MenuPanelWindow.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraApp/ShellHosts/MenuPanelModel.h"
#include "PlumoraPlatformKit/Pointer/PointerSource.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <cmath>

namespace plumora {

bool StatusBarController::automaticDismissalSuppressed() const
{
    if (m_model && m_model->outsideSignInPending())
        return false;
    if (m_suppressAutomaticDismissal)
        return true;
    if (shouldPersistGuestLoginMenu())
        return true;
    return m_model && m_model->preAuthCompanionSelectionActive();
}

void StatusBarController::setAutomaticDismissalSuppressed(bool suppressed)
{
    m_suppressAutomaticDismissal = suppressed;
    if (suppressed || !isMenuPanelVisible())
        return;
    // A dialog the menu opened has just closed; if the user went on to another program
    // meanwhile, the panel follows.
    m_dismissalRecheck.start(dismissalRecheckDelay, [this] {
        if (!automaticDismissalSuppressed() && isMenuPanelVisible() && !m_activation.isActive())
            closeMenuPanel();
    });
}

bool StatusBarController::isOutsideClick(QPointF pointer) const
{
    const QPoint pixel(int(std::floor(pointer.x())), int(std::floor(pointer.y())));
    if (m_menuPanel->geometry().contains(pixel))
        return false;
    // The icon's own click toggles the panel; it must not close it first.
    const QRectF status = statusButtonFrameOnScreen();
    return !(status.isValid() && QRectF(status).contains(pointer));
}

void StatusBarController::closeSoon()
{
    if (automaticDismissalSuppressed())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!automaticDismissalSuppressed())
                closeMenuPanel();
        },
        Qt::QueuedConnection);
}

void StatusBarController::handlePointerPressedAnywhere(quint64 timestamp)
{
    // The desktop reports presses in every program, this one included, so the panel and the
    // icon are left out here as they are for this application's own clicks. A press on another
    // of this application's windows is judged by that window's event: the desktop's report comes
    // on its own connection, often after the click has already acted (a tap on the companion's
    // bubble that shows the panel), and would close the panel that click just kept. By then the
    // window may no longer take a press there (the tapped bubble has gone), so a report of a
    // press the window has already received is known by its time.
    if (!m_monitorsInstalled || !isMenuPanelVisible() || reportsOwnWindowPress(timestamp))
        return;
    const QPointF pointer = m_pointer.location();
    if (m_ownWindowTakesPressAt && m_ownWindowTakesPressAt(pointer))
        return;
    if (isOutsideClick(pointer))
        closeSoon();
}

bool StatusBarController::reportsOwnWindowPress(quint64 timestamp) const
{
    // A report stamped before the window's latest press yet within the lag is of that press, or
    // of one elsewhere that this later press has overtaken.
    if (timestamp == 0 || !m_lastOwnWindowPressTime || timestamp > *m_lastOwnWindowPressTime)
        return false;
    return *m_lastOwnWindowPressTime - timestamp <= windowPressStampLag;
}

bool StatusBarController::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWindowType())
        return QObject::eventFilter(watched, event);
    // Kept while the panel is closed too: the click may show it (the radial menu's Menu button, a
    // right-click on the figure), and the desktop's report of its press then comes after.
    if (event->type() == QEvent::MouseButtonPress)
        m_lastOwnWindowPressTime = static_cast<QMouseEvent*>(event)->timestamp();
    if (!m_monitorsInstalled)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && isMenuPanelVisible() &&
            !automaticDismissalSuppressed()) {
            closeMenuPanel();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (isMenuPanelVisible() && !automaticDismissalSuppressed() &&
            isOutsideClick(static_cast<QMouseEvent*>(event)->globalPosition()))
            closeMenuPanel();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace plumora
