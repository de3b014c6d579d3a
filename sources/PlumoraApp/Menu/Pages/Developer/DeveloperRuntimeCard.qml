import QtQuick
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Developer

// The "Companion Runtime" card: the inspector and reaction-audit switches, the trigger tiles
// and the token shop flag's diagnostic.
PlumoraRoutePanelCard {
    id: runtime
    objectName: "developerRuntimeCard"

    required property PlumoraMenuSurface surface
    required property DeveloperRuntimeCardModel card

    readonly property GlassTheme theme: surface.theme
    readonly property MenuRoutingModel menu: surface.menu

    Column {
        width: parent.width
        spacing: 12

        DeveloperCardHeader {
            width: parent.width
            eyebrow: "Companion Runtime"
            title: "Inspector and Reactions"
            note: "Use the same dev surface for floating inspection tools and quick reaction playback."
            theme: runtime.theme
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: runtime.menu.sharedRows
        }
        PlumoraMenuSettingToggleRow {
            objectName: "inspectorToggle"
            width: parent.width
            title: "Companion Inspector"
            subtitle: "Floating HUD to browse and trigger animations, expressions, and reactions"
            isOn: runtime.menu.inspectorPresented
            accent: PlumoraChrome.accentA
            theme: runtime.theme
            surfaceState: runtime.menu.surfaceState
            onToggled: on => runtime.menu.inspectorPresented = on
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: runtime.menu.sharedRows
        }
        PlumoraMenuSettingToggleRow {
            objectName: "reactionAuditToggle"
            width: parent.width
            title: "Reaction Audit"
            subtitle: "Cycle through every reaction with a single action button"
            isOn: runtime.menu.reactionAuditMode
            accent: PlumoraChrome.accentC
            theme: runtime.theme
            surfaceState: runtime.menu.surfaceState
            onToggled: on => runtime.menu.reactionAuditMode = on
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: runtime.menu.sharedRows
        }
        PlumoraMenuActionGrid {
            objectName: "runtimeTiles"
            width: parent.width

            // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

            // qmllint disable unqualified

            Repeater {
                model: runtime.card.tiles

                PlumoraActionTile {
                    id: tile
                    required property developerRuntimeTile modelData
                    objectName: tile.modelData.identifier.length > 0 ? tile.modelData.identifier
                                                                      : "dev.reaction.trigger"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 10
                    Layout.preferredWidth: 10
                    clip: true
                    icon: tile.modelData.icon
                    label: tile.modelData.label
                    caption: tile.modelData.caption
                    dark: runtime.theme.dark
                    onActivated: runtime.card.activateTile(tile.modelData.index)
                }
            }
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: runtime.menu.sharedRows
        }
        PlumoraMenuSettingToggleRow {
            objectName: "onboardingCompleteToggle"
            width: parent.width
            title: "Onboarding Complete"
            subtitle: "Flip to force returning-user routing without a full Redo Onboarding + sign-out cycle"
            isOn: runtime.card.onboardingComplete
            accent: PlumoraChrome.accentB
            theme: runtime.theme
            surfaceState: runtime.menu.surfaceState
            onToggled: on => runtime.card.setOnboardingComplete(on)
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: runtime.menu.sharedRows
        }
        DeveloperDiagnosticText {
            objectName: "onboardingStateBlock"
            width: parent.width
            eyebrow: "Onboarding state"
            text: runtime.card.onboardingDebugState
            theme: runtime.theme
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: runtime.menu.sharedRows
        }
        DeveloperDiagnosticText {
            objectName: "tokenShopFlagBlock"
            width: parent.width
            eyebrow: "tokenShop flag"
            text: runtime.card.tokenShopFlagDiagnostics
            theme: runtime.theme
        }
    }
}
