import QtQuick
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Developer

// The "Proactivity" card: the check-in session's live send conditions, read every second while
// the card shows, and the two buttons that force a check-in.
PlumoraRoutePanelCard {
    id: proactivity
    objectName: "developerProactivityCard"

    required property PlumoraMenuSurface surface
    required property DeveloperProactivityCardModel card

    readonly property GlassTheme theme: surface.theme
    readonly property MenuRoutingModel menu: surface.menu

    // The readings run only while the card is on screen.
    Binding {
        target: proactivity.card
        property: "active"
        value: proactivity.visible
    }
    // Leaving the tab or closing the panel discards the card: its readings stop with it.
    Component.onDestruction: proactivity.card.active = false

    Column {
        width: parent.width
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(header.implicitHeight, pill.implicitHeight)

            DeveloperCardHeader {
                id: header
                width: Math.max(0, parent.width - pill.implicitWidth - 10)
                eyebrow: "Proactivity"
                title: "Proactive Check-in"
                note: "Live send conditions at 1 Hz. Force buttons bypass the gap / arrival / input / cap gates."
                theme: proactivity.theme
            }
            PlumoraTagPill {
                id: pill
                objectName: "proactivityPill"
                anchors.right: parent.right
                title: proactivity.card.pillTitle
                symbol: proactivity.card.featureEnabled ? "bell.fill" : "bell.slash.fill"
                tint: proactivity.card.featureEnabled ? PlumoraChrome.activeStatusTint : PlumoraChrome.accentC
                isActive: proactivity.card.featureEnabled
                textFont: PlumoraTypography.meta
                dark: proactivity.theme.dark
            }
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: proactivity.menu.sharedRows
        }
        PlumoraMenuActionGrid {
            width: parent.width

            PlumoraInfoChip {
                objectName: "proactivityGap"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Gap"
                value: proactivity.card.gap
                lineLimit: 2
                dark: proactivity.theme.dark
            }
            PlumoraInfoChip {
                objectName: "proactivityInput"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Input pause"
                value: proactivity.card.inputPause
                lineLimit: 2
                dark: proactivity.theme.dark
            }
            PlumoraInfoChip {
                objectName: "proactivityArrival"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Arrival"
                value: proactivity.card.arrival
                lineLimit: 2
                dark: proactivity.theme.dark
            }
            PlumoraInfoChip {
                objectName: "proactivityCap"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Cap"
                value: proactivity.card.cap
                dark: proactivity.theme.dark
            }
            PlumoraInfoChip {
                objectName: "proactivityStatus"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Status"
                value: proactivity.card.status
                dark: proactivity.theme.dark
            }
        }
        PlumoraInfoChip {
            objectName: "proactivityGuards"
            width: parent.width
            label: "Guards"
            value: proactivity.card.guards
            lineLimit: 2
            dark: proactivity.theme.dark
        }
        PlumoraMenuActionGrid {
            width: parent.width

            PlumoraActionTile {
                objectName: "dev.proactivity.screenshot"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "camera.viewfinder"
                label: "Screen Check-in"
                caption: "Force a screenshot check-in"
                dark: proactivity.theme.dark
                onActivated: proactivity.card.forceScreenshotCheckIn()
            }
            PlumoraActionTile {
                objectName: "dev.proactivity.memory"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "brain.head.profile"
                label: "Memory Check-in"
                caption: "Force a memory check-in"
                dark: proactivity.theme.dark
                onActivated: proactivity.card.forceMemoryCheckIn()
            }
        }
    }
}
