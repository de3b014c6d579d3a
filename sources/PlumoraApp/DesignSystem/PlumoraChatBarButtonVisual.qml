import QtQuick
import Plumora.DesignSystem

// The 32 × 32 face of a chat composer button.
Rectangle {
    id: face

    required property string symbol
    required property color fillTint
    required property color iconTint
    property bool isActive: false
    property bool isEnabled: true
    property bool isHovered: false

    readonly property var look: PlumoraControls.chatBarButton(fillTint, iconTint, isActive, isEnabled, isHovered)

    width: 32
    height: 32
    radius: 10
    color: look.fill
    border.width: 1
    border.color: look.border
    scale: look.scale
    Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.InOutQuad } }

    PlumoraSymbol {
        objectName: "chatBarButtonSymbol"
        anchors.centerIn: parent
        name: face.symbol
        tint: face.look.ink
        pointSize: 13
    }
}
