import QtQuick
import Plumora.DesignSystem

// The token balance beside the card's heading.
Rectangle {
    id: chip
    objectName: "questsBalanceChip"

    required property int balance
    required property string accessibleName

    readonly property color tint: PlumoraChrome.tokenTint

    implicitWidth: content.implicitWidth + 20
    implicitHeight: content.implicitHeight + 10
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.28)
    border.width: 0.5
    Accessible.role: Accessible.StaticText
    Accessible.name: chip.accessibleName

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 5

        PlumoraSymbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "circlebadge.2.fill"
            tint: chip.tint
            pointSize: 11
        }
        Text {
            objectName: "questsBalanceValue"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: chip.balance
            font.family: PlumoraTypography.caption.family
            font.pixelSize: PlumoraTypography.caption.pixelSize
            font.weight: PlumoraTypography.caption.weight
            color: chip.tint
            Accessible.ignored: true
        }
    }
}
