import QtQuick
import Plumora.DesignSystem

// The 32-point icon button of the desktop chat bar. A left click runs `activated` only while
// enabled; hover is followed also while disabled (the face ignores it then). Tab reaches it
// while enabled, and Space or Enter presses it.
Item {
    id: button

    required property string symbol
    required property color fillTint
    property color iconTint: Qt.rgba(0.06, 0.08, 0.14, 0.96)
    property bool isActive: false
    property bool isEnabled: true
    property string accessibilityLabel: ""
    // Hover help; none when empty.
    property string tooltip: ""

    signal activated()

    implicitWidth: 32
    implicitHeight: 32
    opacity: button.isEnabled ? 1 : 0.7

    PlumoraChatBarButtonVisual {
        anchors.centerIn: parent
        symbol: button.symbol
        fillTint: button.fillTint
        iconTint: button.iconTint
        isActive: button.isActive && button.isEnabled
        isEnabled: button.isEnabled
        isHovered: pointer.containsMouse
    }

    MouseArea {
        id: pointer
        objectName: button.objectName + "Area"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton && button.isEnabled)
                button.activated()
        }
    }

    PlumoraFocusTarget {
        name: button.accessibilityLabel
        description: button.tooltip
        enabled: button.isEnabled
        ringRadius: width / 2
        onActivated: button.activated()
    }

    ChatDeferredToolTip {
        shown: pointer.containsMouse && button.tooltip !== ""
        text: button.tooltip
        delay: 500
    }
}
