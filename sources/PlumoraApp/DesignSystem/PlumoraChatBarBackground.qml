import QtQuick
import Plumora.DesignSystem

// The chat composer bar's glass.
PlumoraGlassSurface {
    property real cornerRadius: 18
    property real fillOpacity: 0.1
    property real borderOpacity: 0.3

    radius: cornerRadius
    style: PlumoraControls.chatBarBackground(fillOpacity, borderOpacity)
}
