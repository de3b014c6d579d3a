import QtQuick
import Plumora.DesignSystem

// An emoji in a round white badge: the small one a courier carries, the larger one that hangs
// beside the notch or drops onto the bottom edge.
Item {
    id: root

    property string symbol: ""
    // 26 points padded 8 for the carried badge; 34 padded 10 for the larger one.
    property bool large: false

    readonly property real padding: root.large ? 10 : 8
    implicitWidth: Math.max(glyph.implicitWidth, glyph.implicitHeight) + 2 * root.padding
    implicitHeight: root.implicitWidth
    width: root.implicitWidth
    height: root.implicitHeight

    // The drop shadow: a soft disc a little below.
    Rectangle {
        x: -2
        y: (root.large ? 5 : 4) - 1
        width: parent.width + 4
        height: parent.height + 4
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.14)
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, root.large ? 0.9 : 0.94)
        border.color: Qt.rgba(0, 0, 0, 0.06)
        border.width: 1
    }
    Text {
        id: glyph
        objectName: "friendEmojiBadgeSymbol"
        anchors.centerIn: parent
        text: root.symbol
        textFormat: Text.PlainText
        font: PlumoraTypography.rounded(root.large ? 34 : 26, Font.Normal)
    }
}
