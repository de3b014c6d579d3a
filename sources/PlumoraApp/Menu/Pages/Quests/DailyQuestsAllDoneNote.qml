import QtQuick
import Plumora.DesignSystem

// The note once the day's quests are done: the message and the time left until the next set.
Item {
    id: note
    objectName: "questsAllDoneNote"

    required property string message
    required property string countdown
    required property GlassTheme theme

    readonly property color tint: PlumoraChrome.tokenTint

    implicitHeight: box.height + 2

    Rectangle {
        id: box
        y: 2
        width: note.width
        height: content.implicitHeight + 16
        radius: 12
        color: Qt.rgba(note.tint.r, note.tint.g, note.tint.b, 0.12)
        border.color: Qt.rgba(note.tint.r, note.tint.g, note.tint.b, 0.28)
        border.width: 0.5

        Column {
            id: content
            x: 12
            y: 8
            width: parent.width - 24
            spacing: 4

            Text {
                objectName: "questsAllDoneMessage"
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: note.message
                font.family: PlumoraTypography.caption.family
                font.pixelSize: PlumoraTypography.caption.pixelSize
                font.weight: Font.DemiBold
                color: note.theme.primaryText
            }
            Text {
                objectName: "questsResetCountdown"
                textFormat: Text.PlainText
                text: note.countdown
                font.family: PlumoraTypography.micro.family
                font.pixelSize: PlumoraTypography.micro.pixelSize
                font.weight: PlumoraTypography.micro.weight
                color: note.theme.secondaryText
            }
        }
    }
}
