#include "PlumoraApp/Shell/DesktopShellPlatform.h"

#include "PlumoraApp/Shell/ShellLogging.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace plumora {

namespace {

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name)
{
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The X screen number of $DISPLAY (":0.1" is screen 1); Qt opens only that one.
int x11ScreenNumber()
{
    static const QRegularExpression pattern(QStringLiteral("\\.(\\d+)$"));
    const auto match = pattern.match(qEnvironmentVariable("DISPLAY"));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

bool DesktopShellPlatform::isCompositingActive(const QScreen&) const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return true;
    // A compositing manager owns the _NET_WM_CM_S<screen> selection while it runs.
    const xcb_atom_t selection = internAtom(connection, "_NET_WM_CM_S" + QByteArray::number(x11ScreenNumber()));
    if (selection == XCB_ATOM_NONE)
        return false;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr),
        &std::free);
    return reply && reply->owner != XCB_NONE;
}

void DesktopShellPlatform::keepOffTaskbarAndPager(QWindow& window) const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    if (window.isVisible()) {
        qCWarning(lcShell) << "taskbar hints must be set before" << window.title() << "is shown";
        return;
    }
    // Qt keeps states it does not manage when it writes _NET_WM_STATE on show, so appending
    // here survives; a mapped window would need a client message to the window manager instead.
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t hints[] = {internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, xcb_window_t(window.winId()), state, XCB_ATOM_ATOM, 32,
                        2, hints);
    xcb_flush(connection);
}

} // namespace plumora
