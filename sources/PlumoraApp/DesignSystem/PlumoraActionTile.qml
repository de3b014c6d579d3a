import QtQuick
import Plumora.DesignSystem

// A tappable tile: an icon well, a label and a caption on a panel card.
Item {
    id: tile

    required property string icon
    required property string label
    required property string caption
    property bool dark: false

    signal activated()

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 24

    PlumoraPanelCardBackground {
        id: background
        anchors.fill: parent
    }

    Row {
        id: row
        x: 12
        y: 12
        spacing: 10

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.3)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.55)

            PlumoraSymbol {
                anchors.centerIn: parent
                name: tile.icon
                tint: PlumoraChrome.glassInkPrimary(tile.dark)
                pointSize: 14
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Text {
                objectName: "tileLabel"
                textFormat: Text.PlainText
                text: tile.label
                font: PlumoraTypography.bodyStrong
                color: PlumoraChrome.glassInkPrimary(tile.dark)
            }

            Text {
                objectName: "tileCaption"
                textFormat: Text.PlainText
                text: tile.caption
                font: PlumoraTypography.micro
                color: PlumoraChrome.glassInkSecondary(tile.dark)
                opacity: 0.72
            }
        }
    }

    TapHandler {
        objectName: "tileTap"
        onTapped: tile.activated()
    }

    PlumoraFocusTarget {
        name: tile.label
        description: tile.caption
        ringRadius: background.radius
        onActivated: tile.activated()
    }
}
