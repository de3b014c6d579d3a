import QtQuick

// A press-and-drag area that reports the drag's total translation since the press in screen
// coordinates (the chrome it moves moves under the pointer), starting once the pointer has
// moved a point; a click without movement starts no drag. A double-click reports a reset.
MouseArea {
    id: root

    // Only the vertical translation counts (a resize strip).
    property bool vertical: false

    signal dragChanged(real dx, real dy)
    signal dragEnded(real dx, real dy)
    signal reset()
    // A press released without a drag, at that point of the area.
    signal tapped(real x, real y)

    property point pressGlobal: Qt.point(0, 0)
    property bool dragging: false

    function translation(mouse) {
        const here = root.mapToGlobal(mouse.x, mouse.y);
        return Qt.point(root.vertical ? 0 : here.x - root.pressGlobal.x, here.y - root.pressGlobal.y);
    }

    acceptedButtons: Qt.LeftButton
    preventStealing: true
    onPressed: mouse => {
        root.pressGlobal = root.mapToGlobal(mouse.x, mouse.y);
        root.dragging = false;
    }
    onPositionChanged: mouse => {
        const t = root.translation(mouse);
        if (!root.dragging && Math.hypot(t.x, t.y) < 1)
            return;
        root.dragging = true;
        root.dragChanged(t.x, t.y);
    }
    onReleased: mouse => {
        if (!root.dragging) {
            root.tapped(mouse.x, mouse.y);
            return;
        }
        root.dragging = false;
        const t = root.translation(mouse);
        root.dragEnded(t.x, t.y);
    }
    onCanceled: {
        if (root.dragging) {
            root.dragging = false;
            root.dragEnded(0, 0);
        }
    }
    onDoubleClicked: root.reset()
}
