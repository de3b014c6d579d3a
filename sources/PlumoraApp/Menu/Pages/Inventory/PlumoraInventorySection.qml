import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Inventory

// A titled grid of accessory tiles, five to a row.
Column {
    id: sectionView

    required property InventoryAccessorySectionItem section
    required property InventoryPageModel inventory
    required property PlumoraMenuSurface surface

    readonly property real cellWidth: (width - 4 * 6) / 5

    objectName: "inventorySection-" + sectionView.section.heading
    spacing: 6

    Text {
        x: 4
        textFormat: Text.PlainText
        text: sectionView.section.heading.toUpperCase()
        font.family: PlumoraTypography.eyebrow.family
        font.pixelSize: PlumoraTypography.eyebrow.pixelSize
        font.weight: PlumoraTypography.eyebrow.weight
        font.letterSpacing: 0.6
        color: sectionView.surface.theme.secondaryText
    }

    Flow {
        width: sectionView.width
        spacing: 6

        // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

        // qmllint disable unqualified

        Repeater {
            model: sectionView.section.tiles

            delegate: PlumoraInventoryAccessoryTile {
                required property InventoryAccessoryTile modelData
                width: sectionView.cellWidth
                tile: modelData
                inventory: sectionView.inventory
                surface: sectionView.surface
            }
        }
    }
}
