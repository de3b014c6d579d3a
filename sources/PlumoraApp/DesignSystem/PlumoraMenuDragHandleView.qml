import QtQuick
import Plumora.DesignSystem

// An invisible area of the panel header that feeds the pointer to its drag handle, which reports
// clicks, double clicks and drags with screen points. It takes every press inside its bounds.
MouseArea {
    id: root
    objectName: "menuDragHandle"

    required property PlumoraMenuDragHandle handle

    acceptedButtons: Qt.LeftButton
    preventStealing: true

    onPressed: mouse => root.handle.press(Qt.point(mouse.x, mouse.y))
    onPositionChanged: mouse => root.handle.move(Qt.point(mouse.x, mouse.y))
    onReleased: mouse => root.handle.release(Qt.point(mouse.x, mouse.y))
    onCanceled: root.handle.cancel()
}
