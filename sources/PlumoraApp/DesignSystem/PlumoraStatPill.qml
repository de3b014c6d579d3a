import QtQuick
import Plumora.DesignSystem

// A symbol and a number in the tint, on a capsule of the tint.
Rectangle {
    id: pill

    required property string symbol
    required property string value
    required property color tint

    readonly property var look: PlumoraControls.statPill(tint)

    implicitWidth: row.implicitWidth + 26
    implicitHeight: row.implicitHeight + 16
    radius: height / 2
    color: look.fill
    border.width: 0.5
    border.color: look.border

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        PlumoraSymbol {
            anchors.verticalCenter: parent.verticalCenter
            name: pill.symbol
            tint: pill.tint
            pointSize: 14
        }

        Text {
            objectName: "statValue"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: pill.value
            font.family: PlumoraTypography.label.family
            font.pixelSize: PlumoraTypography.label.pixelSize
            font.weight: Font.Bold
            color: pill.tint
        }
    }
}
