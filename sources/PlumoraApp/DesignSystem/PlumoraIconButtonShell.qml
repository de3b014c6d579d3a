import QtQuick
import Plumora.DesignSystem

// The square backing of an icon button; the icon is the shell's child.
Item {
    id: shell

    required property color accent
    property bool isActive: false
    property bool isDanger: false
    property bool isEnabled: true
    property bool isHovered: false
    property real size: 32
    property real cornerRadius: 10
    property bool showsBadge: false
    default property alias content: contentSlot.data

    readonly property var look: PlumoraControls.iconButtonShell(accent, isActive, isDanger, isEnabled, isHovered)

    width: size
    height: size
    scale: look.scale
    Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.InOutQuad } }

    Rectangle {
        objectName: "shellBackground"
        anchors.fill: parent
        radius: shell.cornerRadius
        color: shell.look.fill
        border.width: 1
        border.color: shell.look.border
    }

    Item {
        id: contentSlot
        anchors.fill: parent
    }

    Rectangle {
        objectName: "shellBadge"
        visible: shell.showsBadge
        width: 7
        height: 7
        radius: 3.5
        color: "#ff3b30"
        x: shell.width - width + 1
        y: -1
    }
}
