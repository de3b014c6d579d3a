import QtQuick

// The dark glass capsule behind the voice controls: a fill, a thin white border inside the edge
// and a soft shadow below. Takes no input.
Item {
    id: root

    property real fillOpacity: 0.62
    property real borderOpacity: 0.4
    property real shadowOpacity: 0.22

    // The shadow: the capsule's shape a little below, faded at its edge.
    Rectangle {
        x: -2
        y: 1
        width: root.width + 4
        height: root.height + 4
        radius: height / 2
        color: Qt.rgba(0, 0, 0, root.shadowOpacity * 0.5)
    }
    Rectangle {
        y: 3
        width: root.width
        height: root.height
        radius: height / 2
        color: Qt.rgba(0, 0, 0, root.shadowOpacity)
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(0.03, 0.05, 0.11, root.fillOpacity)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, root.borderOpacity)
    }
}
