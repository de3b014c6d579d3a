import QtQuick
import Plumora.DesignSystem

// The panel behind a route page. Linux has no portable behind-window blur: an opaque fill, so
// the windows behind never read through the page's text.
Rectangle {
    radius: PlumoraSurfaces.routePanelRadius
    antialiasing: true
    color: PlumoraSurfaces.routePanelFill()
}
