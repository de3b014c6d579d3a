import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Inventory

// The accessories tab: the loading line, the empty states or the sections of tiles.
Item {
    id: accessories

    required property InventoryPageModel model
    required property PlumoraMenuSurface surface

    readonly property GlassTheme theme: surface.theme
    readonly property string content: model.accessoriesContent

    implicitHeight: content === "grid" ? 360 : content === "noneOwned" ? placeholder.implicitHeight
                                                                       : stateColumn.implicitHeight + 60

    Column {
        id: stateColumn
        objectName: "inventoryAccessoriesState"
        visible: accessories.content === "emptyWardrobe" || accessories.content === "loading"
        y: 30
        width: parent.width
        spacing: 6

        Text {
            objectName: "inventoryAccessoriesLoading"
            visible: accessories.content === "loading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: "Loading accessories…"
            font: PlumoraTypography.caption
            color: accessories.theme.secondaryText
        }
        Text {
            objectName: "inventoryAccessoriesEmptyTitle"
            visible: accessories.content === "emptyWardrobe"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: "No accessories yet"
            font: PlumoraTypography.body
            color: accessories.theme.primaryText
        }
        Text {
            visible: accessories.content === "emptyWardrobe"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: "This companion doesn't ship a wardrobe."
            font: PlumoraTypography.caption
            color: accessories.theme.secondaryText
        }
    }

    PlumoraEmptyStatePlaceholder {
        id: placeholder
        objectName: "inventoryNoneOwned"
        visible: accessories.content === "noneOwned"
        width: parent.width
        systemImage: "hanger"
        title: "No accessories owned yet"
        subtitle: accessories.model.noneOwnedSubtitle
        glassTheme: accessories.theme
    }

    TrackedScrollView {
        objectName: "inventoryAccessoriesScroll"
        visible: accessories.content === "grid"
        width: parent.width
        height: 360

        Column {
            width: accessories.width
            spacing: 10

            // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

            // qmllint disable unqualified

            Repeater {
                model: accessories.model.sections

                delegate: PlumoraInventorySection {
                    required property InventoryAccessorySectionItem modelData
                    width: accessories.width
                    section: modelData
                    inventory: accessories.model
                    surface: accessories.surface
                }
            }
        }
    }
}
