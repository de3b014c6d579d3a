import QtQuick

// The strip along the nook's top edge that resizes its height: a drag reports the vertical
// translation (down positive), a double-click the reset; the pointer shows the up-down cursor.
Item {
    id: root

    signal heightDragChanged(real dy)
    signal heightDragEnded(real dy)
    signal heightDragReset()

    ChatNookGlobalDrag {
        id: drag
        objectName: "chatNookResizeDrag"
        anchors.fill: parent
        vertical: true
        hoverEnabled: true
        cursorShape: Qt.SizeVerCursor
        onDragChanged: (dx, dy) => root.heightDragChanged(dy)
        onDragEnded: (dx, dy) => root.heightDragEnded(dy)
        onReset: root.heightDragReset()

        ChatDeferredToolTip {
            shown: drag.containsMouse && !drag.pressed
            delay: 800
            text: "Drag to resize chat height. Double-click to reset height."
        }
    }
}
