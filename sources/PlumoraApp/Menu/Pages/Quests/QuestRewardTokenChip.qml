import QtQuick
import Plumora.DesignSystem

// The small chip of a quest's token reward.
Rectangle {
    id: chip
    objectName: "questRewardTokenChip"

    required property int tokens

    implicitWidth: content.implicitWidth + 14
    implicitHeight: content.implicitHeight + 6
    radius: height / 2
    color: Qt.rgba(PlumoraChrome.tokenTint.r, PlumoraChrome.tokenTint.g, PlumoraChrome.tokenTint.b, 0.12)
    border.color: Qt.rgba(PlumoraChrome.tokenTint.r, PlumoraChrome.tokenTint.g, PlumoraChrome.tokenTint.b, 0.28)
    border.width: 0.5

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 3

        PlumoraSymbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "circlebadge.2.fill"
            tint: PlumoraChrome.tokenTint
            pointSize: 9
        }
        Text {
            objectName: "questRewardTokenChipValue"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: chip.tokens
            font.family: PlumoraTypography.micro.family
            font.pixelSize: PlumoraTypography.micro.pixelSize
            font.weight: Font.DemiBold
            color: PlumoraChrome.tokenTint
        }
    }
}
