import QtQuick
import Plumora.DesignSystem

// A message bubble's glass, stronger for the current user's own messages.
PlumoraGlassSurface {
    required property color tint
    property bool isCurrentUser: false
    property real cornerRadius: 16
    // Undefined for the defaults.
    property var fillOpacity: undefined
    property var tintOpacity: undefined
    property var resolvedBorderOpacity: undefined

    radius: cornerRadius
    style: PlumoraControls.chatBubble(tint, isCurrentUser, fillOpacity, tintOpacity, resolvedBorderOpacity)
}
