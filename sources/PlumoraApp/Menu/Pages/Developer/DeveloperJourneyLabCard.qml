import QtQuick
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Developer

// The "Journey Lab" card: today's journey day, theme, progress and missions, with the tiles that
// step through the 30 days, force missions and re-arm the journey.
PlumoraRoutePanelCard {
    id: journey
    objectName: "developerJourneyLabCard"

    required property PlumoraMenuSurface surface
    required property DeveloperJourneyLabCardModel card

    readonly property GlassTheme theme: surface.theme
    readonly property MenuRoutingModel menu: surface.menu

    Column {
        width: parent.width
        spacing: 12

        DeveloperCardHeader {
            width: parent.width
            eyebrow: "Journey Lab"
            title: "30-Day Quest Tester"
            note: "Steps the live tutorial day so you can walk the whole 30-day journey and force-complete quests. Each action routes through the real settle \u2192 claim \u2192 grant path. Needs the quests flag on and a signed-in account."
            theme: journey.theme
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: journey.menu.sharedRows
        }
        PlumoraMenuActionGrid {
            width: parent.width

            PlumoraInfoChip {
                objectName: "journeyDay"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Day"
                value: journey.card.day
                dark: journey.theme.dark
            }
            PlumoraInfoChip {
                objectName: "journeyTheme"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Theme"
                value: journey.card.theme
                lineLimit: 2
                dark: journey.theme.dark
            }
            PlumoraInfoChip {
                objectName: "journeyProgress"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Progress"
                value: journey.card.progress
                dark: journey.theme.dark
            }
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: journey.menu.sharedRows
        }
        Column {
            width: parent.width
            spacing: 8

            PlumoraMenuActionGrid {
                width: parent.width

                PlumoraActionTile {
                    objectName: "dev.journey.prevDay"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 10
                    Layout.preferredWidth: 10
                    clip: true
                    icon: "chevron.left"
                    label: "Prev day"
                    caption: journey.card.previousDayCaption
                    dark: journey.theme.dark
                    onActivated: journey.card.previousDay()
                }
                PlumoraActionTile {
                    objectName: "dev.journey.nextDay"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 10
                    Layout.preferredWidth: 10
                    clip: true
                    icon: "chevron.right"
                    label: "Next day"
                    caption: journey.card.nextDayCaption
                    dark: journey.theme.dark
                    onActivated: journey.card.nextDay()
                }
            }
            PlumoraMenuActionGrid {
                width: parent.width

                // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

                // qmllint disable unqualified

                Repeater {
                    model: journey.card.milestones

                    PlumoraActionTile {
                        id: milestone
                        required property int modelData
                        objectName: "dev.journey.jump." + milestone.modelData
                        Layout.fillWidth: true
                        Layout.minimumWidth: 10
                        Layout.preferredWidth: 10
                        clip: true
                        icon: "calendar"
                        label: "Day " + milestone.modelData
                        caption: "Jump to this milestone"
                        dark: journey.theme.dark
                        onActivated: journey.card.jumpToDay(milestone.modelData)
                    }
                }

                // qmllint enable unqualified
            }
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: journey.menu.sharedRows
        }
        Column {
            objectName: "journeyMissions"
            width: parent.width
            spacing: 8
            visible: journey.card.missions.length > 0

            // qmllint disable unqualified

            Repeater {
                model: journey.card.missions

                PlumoraActionTile {
                    id: quest
                    required property developerJourneyQuestRow modelData
                    objectName: quest.modelData.identifier
                    width: parent.width
                    clip: true
                    icon: quest.modelData.icon
                    label: quest.modelData.label
                    caption: quest.modelData.caption
                    dark: journey.theme.dark
                    onActivated: journey.card.activateMission(quest.modelData.missionID)
                }
            }

            // qmllint enable unqualified
        }
        Text {
            objectName: "journeyNoMissions"
            width: parent.width
            visible: journey.card.missions.length === 0
            textFormat: Text.PlainText
            text: "No missions to show. Turn on the quests flag and sign in, then Reset to Day 1."
            font: PlumoraTypography.caption
            color: journey.theme.secondaryText
            wrapMode: Text.Wrap
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: journey.menu.sharedRows
        }
        PlumoraMenuActionGrid {
            width: parent.width

            PlumoraActionTile {
                objectName: "dev.journey.completeAll"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "checkmark.seal"
                label: journey.card.completeAllLabel
                caption: "Force-completes every non-derived quest today"
                dark: journey.theme.dark
                onActivated: journey.card.completeAll()
            }
            PlumoraActionTile {
                objectName: "dev.journey.reset"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "arrow.counterclockwise"
                label: "Reset to Day 1"
                caption: "Re-arm the journey at Day 1"
                dark: journey.theme.dark
                onActivated: journey.card.resetToDayOne()
            }
            PlumoraActionTile {
                objectName: "dev.journey.resetPetEnergy"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "bolt.heart"
                label: "Reset pet energy"
                caption: "Clear today's pat limit so you can pet again"
                dark: journey.theme.dark
                onActivated: journey.card.resetPetEnergy()
            }
        }
    }
}
