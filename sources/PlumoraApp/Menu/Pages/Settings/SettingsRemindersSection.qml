pragma ComponentBehavior: Bound
import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Settings

// The reminders the user scheduled, soonest first, each with its prompt and schedule.
Column {
    id: remindersList
    objectName: "settingsRemindersSection"

    required property list<settingsReminderRow> rows
    required property GlassTheme theme
    required property MenuSharedRowsModel sharedRows
    required property SettingsPageModel model

    spacing: 0

    Text {
        objectName: "remindersEmpty"
        visible: remindersList.rows.length === 0
        topPadding: 10
        bottomPadding: 10
        textFormat: Text.PlainText
        text: qsTr("Nothing scheduled.")
        font: PlumoraTypography.micro
        color: remindersList.theme.secondaryText
    }

    Repeater {
        model: remindersList.rows

        Column {
            id: entry
            required property settingsReminderRow modelData
            required property int index
            width: remindersList.width

            Item {
                objectName: "reminderRow"
                width: entry.width
                height: texts.implicitHeight + 16

                PlumoraSymbol {
                    id: mark
                    width: 20
                    anchors.verticalCenter: parent.verticalCenter
                    name: entry.modelData.symbol
                    tint: remindersList.theme.secondaryText
                    pointSize: 13
                }
                Column {
                    id: texts
                    anchors.left: mark.right
                    anchors.leftMargin: 10
                    anchors.right: deleteButton.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1

                    Text {
                        objectName: "reminderPrompt"
                        width: texts.width
                        textFormat: Text.PlainText
                        text: entry.modelData.prompt
                        font: PlumoraTypography.body
                        color: remindersList.theme.primaryText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "reminderSchedule"
                        textFormat: Text.PlainText
                        text: entry.modelData.schedule
                        font: PlumoraTypography.micro
                        color: remindersList.theme.secondaryText
                    }
                }
                Text {
                    id: deleteButton
                    objectName: "reminderDelete"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    // A finger's room around the word.
                    padding: 6
                    textFormat: Text.PlainText
                    text: qsTr("Delete")
                    font: PlumoraTypography.micro
                    color: remindersList.theme.secondaryText

                    TapHandler {
                        onTapped: remindersList.model.deleteReminderAt(entry.index)
                    }
                    PlumoraFocusTarget {
                        name: deleteButton.text
                        ringRadius: 6
                        onActivated: remindersList.model.deleteReminderAt(entry.index)
                    }
                }
            }

            PlumoraMenuPanelDivider {
                objectName: "reminderDivider"
                visible: entry.index < remindersList.rows.length - 1
                width: entry.width
                sharedRows: remindersList.sharedRows
            }
        }
    }
}
