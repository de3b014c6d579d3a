#pragma once

#include <QRect>

#include <optional>

namespace plumora {

// Where this program's tray icon stands, asked of the X server (Qt's xcb platform only).
// Qt answers the icon's geometry from what it last heard of the icon's window, and a tray that
// takes the icon in and moves it into place tells the window nothing: until the next change of
// its size Qt reports where the window was made, the root's top-left corner.
struct TrayIconPlace
{
    // The icon's frame in Qt's global coordinates; unset while no tray holds it.
    std::optional<QRect> frame;
};

// Unset where the server cannot be asked (not on xcb); Qt's own answer then stands. On xcb the
// place is unknown while the icon's window is not there or not in a tray: a tray over D-Bus
// shows the icon itself and tells no one where, and an icon window not made yet, or made anew
// for a tray that just started, is the root's top-left corner to Qt.
std::optional<TrayIconPlace> trayIconPlaceOnTheServer();

} // namespace plumora
