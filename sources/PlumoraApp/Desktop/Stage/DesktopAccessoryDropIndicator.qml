import QtQuick
import Plumora.DesignSystem

// The badge over the figure while an accessory tile is dragged onto it: a light plus on a dark
// disc. It takes no clicks and scales in from 0.85 while it fades in.
Item {
    id: root

    // An accessory drag is over the figure.
    property bool shown: false

    enabled: false
    width: 30
    height: 30
    visible: opacity > 0
    opacity: root.shown ? 1 : 0
    scale: root.shown ? 1 : 0.85

    Behavior on opacity { NumberAnimation { duration: PlumoraAccessibility.reduceMotion ? 0 : 120; easing.type: Easing.OutQuad } }
    Behavior on scale { NumberAnimation { duration: PlumoraAccessibility.reduceMotion ? 0 : 120; easing.type: Easing.OutQuad } }

    // The badge's soft drop shadow, drawn as a slightly larger faint disc below it.
    Rectangle {
        x: -3
        y: -1
        width: root.width + 6
        height: root.height + 6
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.12)
    }

    Rectangle {
        objectName: "accessoryDropIndicatorDisc"
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.42)
        border.color: Qt.rgba(1, 1, 1, 0.18)
        border.width: 0.5
    }

    PlumoraSymbol {
        anchors.centerIn: parent
        name: "plus"
        tint: Qt.rgba(1, 1, 1, 0.92)
        pointSize: 18
    }
}
