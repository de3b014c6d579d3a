import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Quests

// The quests tab: the daily quests card over the route panel.
Item {
    id: page
    objectName: "questsPage"

    required property PlumoraMenuSurface surface
    // The page's part (registered with the page).
    required property DailyQuestsCardModel model

    readonly property GlassTheme theme: surface.theme
    readonly property color green: PlumoraChrome.activeStatusTint
    // The panel's measuring copy is disabled; only the copy on screen counts as in view.
    property bool counted: false

    implicitWidth: 360
    // No taller than the panel's room for a tab: beyond it the page scrolls.
    implicitHeight: Math.min(scroller.contentHeight, page.surface.menu.lifecycle.tabContentRoom)

    Component.onCompleted: {
        if (enabled) {
            counted = true
            model.cardShown()
        }
    }
    Component.onDestruction: {
        if (counted)
            model.cardHidden()
    }

    PlumoraRoutePanelBackground {
        anchors.fill: parent
    }

    // The panel is capped at the screen's height: a long day (four quests, the chest and the
    // all-done note) scrolls rather than being cut.
    Flickable {
        id: scroller
        objectName: "questsScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 36
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 18
            y: 18
            width: page.width - 36
            spacing: 14

            Item {
                width: parent.width
                height: Math.max(heading.implicitHeight, chip.implicitHeight)

                Text {
                    id: heading
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: "DAILY QUESTS"
                    font: PlumoraTypography.sectionTitle
                    color: page.theme.primaryText
                }
                DailyQuestsBalanceChip {
                    id: chip
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: page.model.balanceShown
                    balance: page.model.balance
                    accessibleName: page.model.balanceAccessibleName
                }
            }

            // The 30 days are done: the note and nothing else.
            Rectangle {
                objectName: "questsJourneyCompleteNote"
                visible: page.model.dailyContent === "journeyComplete"
                width: parent.width
                height: journeyNote.implicitHeight + 40
                radius: 12
                color: page.theme.withOpacity(page.green, 0.10)
                border.color: page.theme.withOpacity(page.green, 0.40)
                border.width: 0.8

                Column {
                    id: journeyNote
                    x: 12
                    y: 20
                    width: parent.width - 24
                    spacing: 12

                    PlumoraSymbol {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: page.model.dailySymbol
                        tint: page.green
                        pointSize: 44
                    }
                    Text {
                        objectName: "questsJourneyCompleteTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: page.model.dailyTitle
                        font: PlumoraTypography.bodyStrong
                        color: page.theme.primaryText
                    }
                }
            }

            DailyQuestGiftTimeline {
                visible: page.model.dailyContent === "quests"
                width: parent.width
                card: page.model
                theme: page.theme
            }

            DailyQuestChestView {
                visible: page.model.dailyContent === "quests" && page.model.hasChest
                width: parent.width
                chest: page.model.chest
                reduceMotion: page.surface.reduceMotion
            }

            Item {
                objectName: "questsTodayHeader"
                visible: page.model.dailyContent === "quests"
                width: parent.width
                height: todayLabel.implicitHeight

                Text {
                    id: todayLabel
                    textFormat: Text.PlainText
                    text: "TODAY'S QUESTS"
                    font.family: PlumoraTypography.eyebrow.family
                    font.pixelSize: PlumoraTypography.eyebrow.pixelSize
                    font.weight: PlumoraTypography.eyebrow.weight
                    font.letterSpacing: 0.7
                    color: page.theme.withOpacity(page.theme.secondaryText, 0.88)
                }
                Text {
                    objectName: "questsHeaderCount"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: page.model.headerCount
                    font.family: PlumoraTypography.micro.family
                    font.pixelSize: PlumoraTypography.micro.pixelSize
                    font.weight: PlumoraTypography.micro.weight
                    color: page.theme.secondaryText
                }
            }

            Column {
                visible: page.model.dailyContent === "quests"
                width: parent.width
                spacing: 8

                // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

                // qmllint disable unqualified

                Repeater {
                    model: page.model.rows

                    delegate: DailyQuestRow {
                        required property QuestRowItem modelData
                        width: column.width
                        quest: modelData
                        picker: page.model.wordOfDayPicker
                        theme: page.theme
                    }
                }
            }

            DailyQuestsAllDoneNote {
                visible: page.model.dailyContent === "quests" && page.model.allDone
                width: parent.width
                message: page.model.allDoneMessage
                countdown: page.model.countdown.text
                theme: page.theme
            }

            Column {
                objectName: "questsGuidance"
                visible: page.model.dailyContent === "guidance"
                width: parent.width
                spacing: 6

                Text {
                    objectName: "questsGuidanceTitle"
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: page.model.dailyTitle
                    font: PlumoraTypography.body
                    color: page.theme.primaryText
                }
                Text {
                    objectName: "questsGuidanceSummary"
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: page.model.dailySummary
                    font: PlumoraTypography.caption
                    color: page.theme.secondaryText
                }
            }

            QuestMonthlyDropdown {
                visible: page.model.monthlyShown
                width: parent.width
                model: page.model
                surfaceState: page.surface.surfaceState
                theme: page.theme
            }
        }
    }
}
