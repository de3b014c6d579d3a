import QtQuick
import Plumora.DesignSystem

// The emoji presented big, with six soft dots around it on a flat ellipse 68 wide and 36 high.
// Its size is the emoji's; the dots do not enlarge it.
Item {
    id: root

    property string symbol: ""
    property bool reduceTransparency: false

    implicitWidth: glyph.implicitWidth
    implicitHeight: glyph.implicitHeight
    width: root.implicitWidth
    height: root.implicitHeight

    Repeater {
        model: 6

        Rectangle {
            required property int index
            readonly property real angle: 2 * Math.PI * index / 6
            width: 10
            height: 10
            radius: 5
            x: root.width / 2 + 34 * Math.cos(angle) - 5
            y: root.height / 2 + 18 * Math.sin(angle) - 5
            color: Qt.rgba(1, 1, 1, root.reduceTransparency ? 0.18 : 0.28)
        }
    }
    Text {
        id: glyph
        objectName: "friendEmojiBurstSymbol"
        text: root.symbol
        textFormat: Text.PlainText
        font: PlumoraTypography.rounded(60, Font.Normal)
        style: Text.Raised
        styleColor: Qt.rgba(0, 0, 0, 0.12)
    }
}
