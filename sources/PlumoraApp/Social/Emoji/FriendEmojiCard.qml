import QtQuick
import Plumora.DesignSystem

// The card naming who sent the emoji ("🔥 from Maren"). It has no place or opacity of its own:
// each stage gives it those. The sender's name is shown as written, never as markup.
Item {
    id: root

    property string text: ""
    property bool reduceTransparency: false
    // The widest the card may grow; a longer line is cut short.
    property real maximumWidth: 400

    implicitWidth: Math.min(root.maximumWidth, row.implicitWidth + 28)
    implicitHeight: row.implicitHeight + 20
    width: root.implicitWidth
    height: root.implicitHeight

    // The drop shadow, 6 points below.
    Rectangle {
        y: 6
        width: parent.width
        height: parent.height
        radius: PlumoraSurfaces.panelCardRadius
        color: "black"
        opacity: root.reduceTransparency ? 0.10 : 0.18
    }
    PlumoraRoutePanelBackground {
        anchors.fill: parent
        radius: PlumoraSurfaces.panelCardRadius
    }
    PlumoraPanelCardBackground {
        anchors.fill: parent
    }
    Row {
        id: row
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        PlumoraSymbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "sparkles"
            pointSize: 14
            tint: PlumoraChrome.accentA
        }
        Text {
            objectName: "friendEmojiCardText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.maximumWidth - 28 - 24)
            text: root.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: PlumoraTypography.bodyStrong
            color: PlumoraChrome.glassInkPrimary(false)
        }
    }
}
