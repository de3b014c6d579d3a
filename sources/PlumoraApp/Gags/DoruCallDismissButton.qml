import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Stage

// The round "Dismiss call" button beside the companion on the phone. It acts when a press ends,
// wherever the pointer was released; it is an interactive surface, so clicks on it never reach
// the windows below.
DesktopInteractiveSurfaceView {
    id: root

    signal dismissed()

    property bool pressed: false

    width: 30
    height: 30

    Rectangle {
        id: circle
        objectName: "doruCallDismissCircle"
        width: 30
        height: 30
        radius: 15
        color: Qt.rgba(0, 0, 0, 0.42)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.28)
        scale: root.pressed ? 0.9 : 1
        Behavior on scale { SpringAnimation { spring: 5; damping: 0.35; epsilon: 0.005 } }

        PlumoraSymbol {
            anchors.centerIn: parent
            name: "xmark"
            tint: Qt.rgba(1, 1, 1, 0.95)
            pointSize: PlumoraTypography.bubble.pixelSize
        }
    }

    MouseArea {
        objectName: "doruCallDismissArea"
        anchors.fill: parent
        // A press keeps the pointer, so its release arrives here even outside the circle.
        onPressed: root.pressed = true
        onReleased: {
            root.pressed = false
            root.dismissed()
        }
        onCanceled: root.pressed = false
    }

    Accessible.role: Accessible.Button
    Accessible.name: "Dismiss call"
}
