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

    // Six dots at 60° steps on an ellipse 68 wide and 36 high round the centre; the layer's
    // opacity is theirs.
    Item {
        anchors.centerIn: parent
        width: 0
        height: 0
        opacity: root.reduceTransparency ? 0.18 : 0.28

        Repeater {
            model: [{ "dx": 34, "dy": 0 }, { "dx": 17, "dy": 15.588 }, { "dx": -17, "dy": 15.588 },
                    { "dx": -34, "dy": 0 }, { "dx": -17, "dy": -15.588 }, { "dx": 17, "dy": -15.588 }]

            Rectangle {
                required property var modelData
                x: modelData.dx - 5
                y: modelData.dy - 5
                width: 10
                height: 10
                radius: 5
                color: "white"
            }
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
