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

// Unset where the server cannot be asked (not on xcb, or the icon's window is not there: a
// tray over D-Bus shows the icon itself); Qt's own answer then stands.
std::optional<TrayIconPlace> trayIconPlaceOnTheServer();

} // namespace plumora
