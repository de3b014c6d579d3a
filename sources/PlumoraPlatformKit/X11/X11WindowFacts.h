#pragma once

#include "PlumoraPlatformKit/Screens/PanelStruts.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"

#include <QByteArrayView>
#include <QRect>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace plumora {

// What a client window says about itself.
struct X11WindowFacts
{
    xcb_window_t window = XCB_WINDOW_NONE;
    QString applicationId; // _GTK_APPLICATION_ID, set by GTK applications
    QString wmClassInstance;
    QString wmClassName;
    QString title;
    qint64 processId = 0;
};

// WM_CLASS's two NUL-separated strings, instance then class. Read from the property's bytes
// alone: a client may leave out either terminator or set the property empty, and neither string
// may then run past the value.
struct X11WmClass
{
    QString instance;
    QString className;
};
X11WmClass parseWmClass(QByteArrayView value);

// Reads the facts of every window at once (one batch of requests, then the replies).
std::vector<X11WindowFacts> readWindowFacts(X11Connection& x11, std::span<const xcb_window_t> windows);

// The window manager's _NET_ACTIVE_WINDOW, or XCB_WINDOW_NONE.
xcb_window_t readActiveWindow(X11Connection& x11);
// The window manager's _NET_CLIENT_LIST, in its order.
std::vector<xcb_window_t> readClientList(X11Connection& x11);

// The space the desktop reserves for panels, in device pixels.
struct X11ReservedSpace
{
    QSize rootSize;
    // The work area of the current desktop, when the window manager publishes one.
    std::optional<QRect> workArea;
    // One per client window that declares a strut, and, where the manager publishes no work
    // area, one per dock on the screen that its client list leaves out.
    std::vector<PanelStrut> struts;
    // The manager publishes no work area, so its docks were looked for in the window tree, whose
    // changes its root properties do not announce.
    bool docksFromWindowTree = false;
};
X11ReservedSpace readReservedSpace(X11Connection& x11);

} // namespace plumora
