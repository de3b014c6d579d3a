#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace plumora {

// Where the tray's menu panel opens. Screen coordinates, y down.
struct MenuPanelPlacement
{
    // Distance kept from every edge of the usable screen area.
    static constexpr int edgeMargin = 8;
    // Gap between the bottom of the tray icon and the top of the panel.
    static constexpr int statusGap = 18;

    // The panel's top-left under a tray icon at `trayIcon`, horizontally centred on it, inside
    // `available` (the usable area of the icon's screen); above the icon when there is no room
    // below it (a tray at the bottom of the screen). An invalid `trayIcon` (the tray did not say
    // where it is) gives the top-right corner of `available`.
    static QPoint topLeft(QRect trayIcon, QSize panel, QRect available);
};

} // namespace plumora
