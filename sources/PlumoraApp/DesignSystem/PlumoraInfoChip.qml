import QtQuick
import Plumora.DesignSystem

// A label over a value on a panel card.
Item {
    id: chip

    required property string label
    required property string value
    property int lineLimit: 1
    property bool dark: false

    implicitWidth: column.implicitWidth + 20
    Accessible.role: Accessible.StaticText
    Accessible.name: label
    Accessible.description: value
    implicitHeight: column.implicitHeight + 14

    PlumoraPanelCardBackground {
        anchors.fill: parent
    }

    Column {
        id: column
        x: 10
        y: 7
        width: chip.width - 20
        spacing: 4

        Text {
            objectName: "chipLabel"
            width: parent.width
            textFormat: Text.PlainText
            text: chip.label.toUpperCase()
            font.family: PlumoraTypography.micro.family
            font.pixelSize: PlumoraTypography.micro.pixelSize
            font.weight: PlumoraTypography.micro.weight
            font.letterSpacing: 0.5
            color: PlumoraChrome.glassInkSecondary(chip.dark)
            opacity: 0.82
        }

        Text {
            objectName: "chipValue"
            width: parent.width
            textFormat: Text.PlainText
            text: chip.value
            font: PlumoraTypography.meta
            color: PlumoraChrome.glassInkPrimary(chip.dark)
            wrapMode: Text.Wrap
            maximumLineCount: chip.lineLimit
            elide: Text.ElideRight
        }
    }
}
