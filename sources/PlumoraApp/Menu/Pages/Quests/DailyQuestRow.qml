import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Quests

// One of the day's quests: its mark, its title (struck through once done), the word-of-the-day
// language menu where it belongs, the token reward and the help button.
Rectangle {
    id: row
    objectName: "questRow-" + row.quest.missionID

    required property QuestRowItem quest
    required property WordOfDayPickerModel picker
    required property GlassTheme theme

    implicitHeight: Math.max(content.implicitHeight, 18) + 20
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.05)
    border.color: Qt.rgba(1, 1, 1, row.quest.done ? 0.18 : 0.12)
    border.width: 0.5
    opacity: row.quest.done ? 0.78 : 1

    Row {
        id: content
        x: 12
        y: 10
        width: row.width - 24
        spacing: 12

        PlumoraSymbol {
            objectName: "questRowMark"
            anchors.verticalCenter: parent.verticalCenter
            name: row.quest.done ? "checkmark.circle.fill" : "circle"
            tint: row.quest.done ? PlumoraChrome.activeStatusTint : row.theme.withOpacity(row.theme.secondaryText, 0.7)
            pointSize: 18
        }
        Text {
            objectName: "questRowTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - x - trailing.width - content.spacing
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            text: row.quest.title
            font.family: PlumoraTypography.label.family
            font.pixelSize: PlumoraTypography.label.pixelSize
            font.weight: PlumoraTypography.label.weight
            font.strikeout: row.quest.done
            color: row.quest.done ? row.theme.secondaryText : row.theme.primaryText
        }
        Row {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            // Made only on the row that has it: the menu is the heaviest piece of a row.
            // Qt 6.4's lint takes the file's outer ids for unqualified inside a component.

            // qmllint disable unqualified

            Loader {
                active: row.quest.showsLanguagePicker
                visible: active
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: WordOfDayLanguagePicker {
                    picker: row.picker
                }
            }

            // qmllint enable unqualified
            QuestRewardTokenChip {
                visible: row.quest.rewardTokens >= 1
                anchors.verticalCenter: parent.verticalCenter
                tokens: row.quest.rewardTokens
            }
            QuestHelpButton {
                anchors.verticalCenter: parent.verticalCenter
                note: row.quest.helpNote
                quest: row.quest.title
                theme: row.theme
            }
        }
    }
}
