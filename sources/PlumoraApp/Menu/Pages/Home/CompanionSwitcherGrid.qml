import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Home

// The companion switcher: brand sections of four-column tiles in a 360-point scroll area.
TrackedScrollView {
    id: grid

    required property CompanionHomeCardModel model
    required property GlassTheme theme
    required property MenuSurfaceState surfaceState

    height: 360

    Column {
        width: grid.width - 4
        x: 2
        spacing: 8

        // Delegates with required properties reach the grid by id; Qt 6.4's lint has no bound
        // components to tell it so.
        // qmllint disable unqualified
        Repeater {
            model: grid.model.sections

            Column {
                id: section
                required property string title
                required property real topInset
                required property CompanionSwitcherTileList tiles

                objectName: "switcherSection_" + title
                width: parent.width
                spacing: 2
                topPadding: topInset

                PlumoraMenuSectionEyebrow {
                    title: section.title
                    theme: grid.theme
                }
                Grid {
                    id: tilesGrid
                    columns: 4
                    columnSpacing: 8
                    rowSpacing: 2
                    readonly property real cellWidth: (section.width - 3 * columnSpacing) / 4

                    Repeater {
                        model: section.tiles

                        CompanionSwitcherTile {
                            width: tilesGrid.cellWidth
                            theme: grid.theme
                            surfaceState: grid.surfaceState
                            enabled: !grid.model.swapRunning
                            onActivated: packID => grid.model.activateCompanion(packID)
                        }
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}
