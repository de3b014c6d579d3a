import QtQuick

// The light band that sweeps a mythic tile once every 4 seconds; it runs only while shown.
Item {
    id: shine

    property bool running: false
    property real phase

    clip: true

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: 4000
        loops: Animation.Infinite
        running: shine.running
    }

    Rectangle {
        width: parent.width * 1.5
        height: parent.height * 2
        x: -width / 2 + shine.phase * parent.width * 1.5
        y: -parent.height / 2
        rotation: 25
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0) }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.18) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0) }
        }
    }
}
