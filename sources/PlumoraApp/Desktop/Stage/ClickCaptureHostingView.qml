import QtQuick
import Plumora.Desktop.Stage

// An interactive surface of the overlay that claims every mouse event inside its rectangle and
// reports the primary and secondary click on release (inside the rectangle only) and the pointer
// entering and leaving, whether or not the application is active.
DesktopInteractiveSurfaceView {
    id: root

    // The pointer is inside the rectangle.
    readonly property bool hovering: mouseArea.containsMouse

    signal leftClick()
    signal rightClick()
    signal hoverChange(bool hovering)

    MouseArea {
        id: mouseArea
        objectName: "clickCaptureArea"
        parent: root
        anchors.fill: parent
        z: 1
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                root.rightClick();
            else
                root.leftClick();
        }
        onContainsMouseChanged: root.hoverChange(mouseArea.containsMouse)
    }
}
