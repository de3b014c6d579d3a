#include "PlumoraPlatformKit/WindowManager/OtherProgramsDialogFocus.h"

#include "PlumoraPlatformKit/WindowManager/QtX11Requests.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace plumora {

namespace {

bool isOwnWindow(xcb_window_t window)
{
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(), [&](const QWindow* own) {
        return own->handle() && xcb_window_t(own->winId()) == window;
    });
}

bool isDialog(xcb_connection_t* connection, xcb_window_t window)
{
    const std::vector<xcb_atom_t> types =
        qtx11::readAtomList(connection, window, qtx11::internAtom(connection, "_NET_WM_WINDOW_TYPE"));
    if (!types.empty() && types.front() == qtx11::internAtom(connection, "_NET_WM_WINDOW_TYPE_DIALOG"))
        return true;
    const std::vector<xcb_atom_t> states =
        qtx11::readAtomList(connection, window, qtx11::internAtom(connection, "_NET_WM_STATE"));
    return std::find(states.begin(), states.end(), qtx11::internAtom(connection, "_NET_WM_STATE_MODAL")) !=
           states.end();
}

} // namespace

OtherProgramsDialogFocus::OtherProgramsDialogFocus(QObject* parent) : QObject(parent)
{
    xcb_connection_t* connection = qtx11::connection();
    if (!connection)
        return;
    m_activeWindowAtom = qtx11::internAtom(connection, "_NET_ACTIVE_WINDOW");
    qGuiApp->installNativeEventFilter(this);
    refresh();
}

OtherProgramsDialogFocus::~OtherProgramsDialogFocus()
{
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

bool OtherProgramsDialogFocus::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    // Qt hears the root's properties for its own use; the window manager names each new active
    // window there.
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->atom == m_activeWindowAtom && notify->window == qtx11::rootWindow(qtx11::connection()))
        QMetaObject::invokeMethod(this, &OtherProgramsDialogFocus::refresh, Qt::QueuedConnection);
    return false;
}

void OtherProgramsDialogFocus::refresh()
{
    xcb_connection_t* connection = qtx11::connection();
    if (!connection)
        return;
    const std::optional<xcb_window_t> window = qtx11::activeWindow(connection);
    const bool active = window && !isOwnWindow(*window) && isDialog(connection, *window);
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged(active);
}

} // namespace plumora
