pragma ComponentBehavior: Bound

import QtQuick
import Plumora.DesignSystem

// The default voice chord as two keys, Ctrl and Alt, with a plus between them, pressed and
// released in a 0.55 s loop that reverses; with reduce motion they stand still at rest. It
// takes no hits.
Item {
    id: keycaps

    property bool reduceMotion: false
    // 0 at rest, 1 fully pressed; the loop eases between them.
    property real pressed

    objectName: "controlOptionKeycaps"
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 2
    enabled: false

    SequentialAnimation on pressed {
        running: !keycaps.reduceMotion && keycaps.visible
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 550; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 1; to: 0; duration: 550; easing.type: Easing.InOutQuad }
    }
    onReduceMotionChanged: if (reduceMotion) pressed = 0

    component Keycap: Item {
        id: key
        property string label
        required property real press

        width: 48
        height: 40
        scale: 1 - 0.06 * press
        transform: Translate { y: 2 * key.press }

        // The shadow under the key: deep at rest, nearly gone when pressed.
        Rectangle {
            objectName: "keycapShadow"
            width: parent.width
            height: parent.height
            y: 2 - key.press
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.3 - 0.18 * key.press)
        }
        Rectangle {
            objectName: "keycapFace"
            anchors.fill: parent
            radius: 8
            color: Qt.rgba(PlumoraChrome.brandBlue.r * key.press + (1 - key.press),
                           PlumoraChrome.brandBlue.g * key.press + (1 - key.press),
                           PlumoraChrome.brandBlue.b * key.press + (1 - key.press),
                           0.16 + (0.85 - 0.16) * key.press)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.5)
        }
        // Linux keyboards print the key's name, not a symbol.
        Text {
            anchors.centerIn: parent
            text: key.label
            textFormat: Text.PlainText
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Qt.rgba(1, 1, 1, 0.92 + 0.08 * key.press)
        }
    }

    Row {
        id: row
        spacing: 8

        Keycap {
            objectName: "keycapControl"
            press: keycaps.pressed
            label: "Ctrl"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "+"
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.bold: true
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        Keycap {
            objectName: "keycapAlt"
            press: keycaps.pressed
            label: "Alt"
        }
    }
}
