import QtQuick
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Developer

// The "Engagement Lab" card: the daily loop's live facts and the drivers that press it along the
// real claim, grant and reveal path.
PlumoraRoutePanelCard {
    id: engagement
    objectName: "developerEngagementLabCard"

    required property PlumoraMenuSurface surface
    required property DeveloperEngagementLabCardModel card

    readonly property GlassTheme theme: surface.theme
    readonly property MenuRoutingModel menu: surface.menu

    Column {
        width: parent.width
        spacing: 12

        DeveloperCardHeader {
            width: parent.width
            eyebrow: "Engagement Lab"
            title: "Daily Loop Test Drivers"
            note: "Every button routes through the real claim \u2192 grant \u2192 reveal path, so repeat presses within the same local day dedupe on the idempotency keys. Needs the quests + engagement flags on and a signed-in account."
            theme: engagement.theme
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: engagement.menu.sharedRows
        }
        PlumoraMenuActionGrid {
            width: parent.width

            PlumoraInfoChip {
                objectName: "engagementStreak"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Streak"
                value: engagement.card.streak
                dark: engagement.theme.dark
            }
            PlumoraInfoChip {
                objectName: "engagementCozyDays"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Cozy Days"
                value: engagement.card.cozyDays
                dark: engagement.theme.dark
            }
            PlumoraInfoChip {
                objectName: "engagementPendingTokens"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Pending Tokens"
                value: engagement.card.pendingTokens
                dark: engagement.theme.dark
            }
            PlumoraInfoChip {
                objectName: "engagementUnopenedReveals"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Unopened Reveals"
                value: engagement.card.unopenedReveals
                dark: engagement.theme.dark
            }
            PlumoraInfoChip {
                objectName: "engagementKnock"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Knock"
                value: engagement.card.knock
                dark: engagement.theme.dark
            }
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: engagement.menu.sharedRows
        }
        PlumoraMenuActionGrid {
            width: parent.width

            PlumoraActionTile {
                objectName: "dev.engagement.knock"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "hand.tap"
                label: "Knock Now"
                caption: "Re-arm today's Knock and present it"
                dark: engagement.theme.dark
                onActivated: engagement.card.knockNow()
            }
            PlumoraActionTile {
                objectName: "dev.engagement.completeMission"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "checkmark.circle"
                label: "Complete Mission"
                caption: "Force-finish the next daily (real claim + tokens)"
                dark: engagement.theme.dark
                onActivated: engagement.card.completeMission()
            }
            PlumoraActionTile {
                objectName: "dev.engagement.completeAll"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "checkmark.seal"
                label: "Complete All"
                caption: "Finish all dailies \u2192 all-complete part bonus"
                dark: engagement.theme.dark
                onActivated: engagement.card.completeAll()
            }
            PlumoraActionTile {
                objectName: "dev.engagement.backdateDay"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "calendar.badge.minus"
                label: "Backdate Day"
                caption: "Treat last claim as yesterday, next claim grows streak"
                dark: engagement.theme.dark
                onActivated: engagement.card.backdateDay()
            }
            PlumoraActionTile {
                objectName: "dev.engagement.streakSix"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "flame"
                label: "Streak \u2192 6"
                caption: "Next claim lands on 7: milestone chest fires"
                dark: engagement.theme.dark
                onActivated: engagement.card.streakSix()
            }
            PlumoraActionTile {
                objectName: "dev.engagement.drain"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "icloud.and.arrow.up"
                label: "Drain Queue"
                caption: "Push pending grants to the server now"
                dark: engagement.theme.dark
                onActivated: engagement.card.drainQueue()
            }
        }
    }
}
