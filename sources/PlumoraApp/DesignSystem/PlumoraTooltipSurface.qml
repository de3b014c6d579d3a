import QtQuick
import Plumora.DesignSystem

// The backing of a tooltip.
PlumoraGlassSurface {
    property real cornerRadius: 8
    property real fillOpacity: 0.2
    property real borderOpacity: 0.3

    radius: cornerRadius
    style: PlumoraSurfaces.tooltip(fillOpacity, borderOpacity)
}
