import QtQuick
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Developer

// The "Browser Awareness" card: what the browser watch knows of the frontmost tab, live: the
// overlay's allow or hide and why, how the browser is watched, each transport's last attempt,
// the last-good cache, where title and address came from, and the redacted stored context. It
// only reads.
PlumoraRoutePanelCard {
    id: browser
    objectName: "developerBrowserAwarenessCard"

    required property PlumoraMenuSurface surface
    required property DeveloperBrowserAwarenessCardModel card

    readonly property GlassTheme theme: surface.theme
    readonly property MenuRoutingModel menu: surface.menu

    Column {
        width: parent.width
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(header.implicitHeight, pill.implicitHeight)

            DeveloperCardHeader {
                id: header
                width: Math.max(0, parent.width - pill.implicitWidth - 10)
                eyebrow: "Browser Awareness"
                title: "Live Browser Signal"
                note: "Automatic local watcher. Raw browser signal stays local here; stored context remains redacted below."
                theme: browser.theme
            }
            PlumoraTagPill {
                id: pill
                objectName: "browserAwarenessPill"
                anchors.right: parent.right
                title: browser.card.statusTitle
                symbol: browser.card.statusSymbol
                tint: browser.card.allowed ? PlumoraChrome.activeStatusTint : PlumoraChrome.accentC
                isActive: browser.card.allowed
                textFont: PlumoraTypography.meta
                dark: browser.theme.dark
            }
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: browser.menu.sharedRows
        }
        PlumoraMenuActionGrid {
            width: parent.width

            PlumoraInfoChip {
                objectName: "browserFrontApp"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Front App"
                value: browser.card.frontApp
                lineLimit: 2
                dark: browser.theme.dark
            }
            PlumoraInfoChip {
                objectName: "browserSupport"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Support"
                value: browser.card.support
                lineLimit: 1
                dark: browser.theme.dark
            }
            PlumoraInfoChip {
                objectName: "browserCadence"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Cadence"
                value: browser.card.cadence
                lineLimit: 2
                dark: browser.theme.dark
            }
            PlumoraInfoChip {
                objectName: "browserObservation"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Observation"
                value: browser.card.observation
                lineLimit: 2
                dark: browser.theme.dark
            }
            PlumoraInfoChip {
                objectName: "browserReason"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Reason"
                value: browser.card.reason
                lineLimit: 2
                dark: browser.theme.dark
            }
        }
        PlumoraInfoChip {
            objectName: "browserRawSignal"
            width: parent.width
            label: "Raw Signal"
            value: browser.card.rawSignal
            lineLimit: 3
            dark: browser.theme.dark
        }
        PlumoraInfoChip {
            objectName: "browserRawURL"
            width: parent.width
            label: "Raw URL"
            value: browser.card.rawURL
            lineLimit: 3
            dark: browser.theme.dark
        }
        PlumoraMenuActionGrid {
            width: parent.width

            PlumoraInfoChip {
                objectName: "browserFocusedTitle"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Focused Title"
                value: browser.card.focusedTitle
                lineLimit: 3
                dark: browser.theme.dark
            }
            PlumoraInfoChip {
                objectName: "browserScript"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Browser Script"
                value: browser.card.browserScript
                lineLimit: 3
                dark: browser.theme.dark
            }
            PlumoraInfoChip {
                objectName: "browserAccessibility"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Browser AX"
                value: browser.card.browserAccessibility
                lineLimit: 3
                dark: browser.theme.dark
            }
            PlumoraInfoChip {
                objectName: "browserWindowServer"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Window Server"
                value: browser.card.windowServer
                lineLimit: 3
                dark: browser.theme.dark
            }
        }
        PlumoraInfoChip {
            objectName: "browserCache"
            width: parent.width
            label: "Cache"
            value: browser.card.cache
            lineLimit: 3
            dark: browser.theme.dark
        }
        Row {
            width: parent.width
            spacing: 8

            PlumoraInfoChip {
                objectName: "browserTitleSource"
                width: (parent.width - 8) / 2
                anchors.verticalCenter: parent.verticalCenter
                label: "Title Source"
                value: browser.card.titleSource
                lineLimit: 2
                dark: browser.theme.dark
            }
            PlumoraInfoChip {
                objectName: "browserURLSource"
                width: (parent.width - 8) / 2
                anchors.verticalCenter: parent.verticalCenter
                label: "URL Source"
                value: browser.card.urlSource
                lineLimit: 2
                dark: browser.theme.dark
            }
        }
        Row {
            width: parent.width
            spacing: 8

            PlumoraInfoChip {
                objectName: "browserHost"
                width: (parent.width - 8) / 2
                anchors.verticalCenter: parent.verticalCenter
                label: "Host"
                value: browser.card.host
                lineLimit: 2
                dark: browser.theme.dark
            }
            PlumoraInfoChip {
                objectName: "browserCaptured"
                width: (parent.width - 8) / 2
                anchors.verticalCenter: parent.verticalCenter
                label: "Captured"
                value: browser.card.captured
                lineLimit: 1
                dark: browser.theme.dark
            }
        }
        PlumoraInfoChip {
            objectName: "browserStoredContext"
            width: parent.width
            label: "Stored Context"
            value: browser.card.storedContext
            lineLimit: 3
            dark: browser.theme.dark
        }
    }
}
