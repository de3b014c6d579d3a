import QtQuick
import Plumora.DesignSystem

// The panel behind a route page. Linux has no portable behind-window blur: a translucent fill,
// opaque when the desktop asks for reduced transparency.
Rectangle {
    property bool reduceTransparency: PlumoraAccessibility.reduceTransparency

    radius: PlumoraSurfaces.routePanelRadius
    antialiasing: true
    color: PlumoraSurfaces.routePanelFill(reduceTransparency)
}
