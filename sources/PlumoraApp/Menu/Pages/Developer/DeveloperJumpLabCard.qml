import QtQuick
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Developer

// The "Jump Lab" card: the selected pack's Dock-hop values on eight sliders, edited live on the
// jump lab, with the test and repeating hops, the manifest snippet and the way back to the pack's
// authored values.
PlumoraRoutePanelCard {
    id: jumpLab
    objectName: "developerJumpLabCard"

    required property PlumoraMenuSurface surface
    required property DeveloperJumpLabCardModel card

    readonly property GlassTheme theme: surface.theme
    readonly property MenuRoutingModel menu: surface.menu
    readonly property string desktopFirst: "Move to desktop first"

    function accentColor(index: int): color {
        return index === 1 ? PlumoraChrome.accentB : index === 2 ? PlumoraChrome.accentC : PlumoraChrome.accentA;
    }

    // The lab follows the selected pack while the card shows; the repeating hop stops with it.
    Binding {
        target: jumpLab.card
        property: "active"
        value: jumpLab.visible
    }
    Component.onDestruction: jumpLab.card.active = false

    Column {
        width: parent.width
        spacing: 12

        DeveloperCardHeader {
            width: parent.width
            eyebrow: "Jump Lab"
            title: jumpLab.card.headline
            note: "Sliders start at THIS pack's authored manifest values and never touch other packs. Workflow: Loop to watch the jump repeat, slide until it looks right, then Copy Manifest Values and paste into the pack's manifest.json (dockHop block + mixing entries). Values reset on relaunch \u2014 the manifest is the source of truth. Desktop placement only."
            theme: jumpLab.theme
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: jumpLab.menu.sharedRows
        }
        PlumoraMenuActionGrid {
            width: parent.width

            PlumoraActionTile {
                objectName: "dev.jump.trigger"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "arrow.up.to.line.circle"
                label: "Jump \u2191 / \u2193"
                caption: jumpLab.card.onDesktop ? "Toggle up onto the dock / down" : jumpLab.desktopFirst
                dark: jumpLab.theme.dark
                onActivated: jumpLab.card.triggerJump()
            }
            PlumoraActionTile {
                objectName: "dev.jump.loop"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: jumpLab.card.isLooping ? "stop.circle" : "arrow.triangle.2.circlepath.circle"
                label: jumpLab.card.isLooping ? "Stop Loop" : "Loop Jump"
                caption: jumpLab.card.isLooping ? "Looping \u2014 press to stop"
                       : jumpLab.card.onDesktop ? "Auto-repeat up/down while you slide" : jumpLab.desktopFirst
                dark: jumpLab.theme.dark
                onActivated: jumpLab.card.toggleLoop()
            }
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: jumpLab.menu.sharedRows
        }

        // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

        // qmllint disable unqualified

        // By place, not by value: a moving slider is never rebuilt under the pointer.
        Repeater {
            model: jumpLab.card.sliderCount

            Column {
                id: row
                required property int index
                readonly property developerJumpLabSlider modelData: jumpLab.card.sliders[row.index]
                width: parent.width
                spacing: 12

                DeveloperSliderSection {
                    objectName: "jumpLabSection-" + row.modelData.index
                    width: row.width
                    title: row.modelData.title
                    valueText: row.modelData.valueText
                    legend: row.modelData.legend
                    activeLegendIndex: row.modelData.legendIndex
                    accent: jumpLab.accentColor(row.modelData.accent)
                    theme: jumpLab.theme

                    PlumoraMenuLiquidGlassSlider {
                        id: slider
                        objectName: "jumpLabSlider-" + row.modelData.index
                        width: parent.width
                        height: 34
                        from: row.modelData.lower
                        to: row.modelData.upper
                        value: row.modelData.value
                        accent: jumpLab.accentColor(row.modelData.accent)
                        glassTheme: jumpLab.theme
                        accessibilityLabel: row.modelData.title
                        accessibilityValue: row.modelData.valueText
                        onMoved: newValue => {
                            jumpLab.card.setValue(row.modelData.index, newValue);
                            // The slider wrote its own value; show the lab's again.
                            slider.value = Qt.binding(() => row.modelData.value);
                        }
                    }
                }
                PlumoraMenuPanelDivider {
                    width: row.width
                    sharedRows: jumpLab.menu.sharedRows
                }
            }
        }

        // qmllint enable unqualified

        PlumoraMenuActionGrid {
            width: parent.width

            PlumoraActionTile {
                objectName: "dev.jump.copyManifest"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "doc.on.doc"
                label: "Copy Manifest Values"
                caption: "Exact JSON for this pack's manifest.json"
                dark: jumpLab.theme.dark
                onActivated: jumpLab.card.copyManifestValues()
            }
            PlumoraActionTile {
                objectName: "dev.jump.reset"
                visible: jumpLab.card.edited
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "arrow.uturn.backward.circle"
                label: "Reset to Authored"
                caption: "Back to this pack's manifest values"
                dark: jumpLab.theme.dark
                onActivated: jumpLab.card.resetToAuthored()
            }
        }
        DeveloperDiagnosticText {
            objectName: "jumpLabManifestPreview"
            width: parent.width
            eyebrow: "Manifest values"
            text: jumpLab.card.manifestSnippet
            theme: jumpLab.theme
            pixelSize: PlumoraTypography.micro.pixelSize
        }
    }
}
