import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Inventory

// One accessory: its rarity-tinted square with the thumbnail, its name and its colour dots. A
// click puts it on or takes it off; it can be dragged onto the figure.
Item {
    id: tile

    required property InventoryAccessoryTile tile
    required property InventoryPageModel inventory
    required property PlumoraMenuSurface surface

    readonly property GlassTheme theme: surface.theme
    readonly property bool hovered: surface.surfaceState.hoveredControlID === tile.tile.hoverKey
    readonly property bool lifted: hovered && !surface.reduceMotion

    objectName: "accessoryTile-" + tile.tile.accessoryID
    implicitHeight: column.implicitHeight + 4
    scale: lifted ? 1.014 : 1
    transform: Translate { y: tile.lifted ? -2 : 0 }

    Drag.dragType: Drag.Automatic
    Drag.supportedActions: Qt.CopyAction
    Drag.mimeData: ({ "application/x-fablewisp-accessory+json": tile.tile.dragData })

    Column {
        id: column
        y: 2
        width: parent.width
        spacing: 3

        Item {
            id: body
            objectName: "accessoryTileBody"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 60
            height: 60

            Rectangle {
                anchors.fill: parent
                radius: 14
                color: Qt.rgba(tile.tile.haloColor.r, tile.tile.haloColor.g, tile.tile.haloColor.b,
                               tile.tile.equipped ? 0.22 : 0.14)
                border.width: tile.tile.equipped ? 1 : 0.5
                border.color: Qt.rgba(1, 1, 1, tile.tile.equipped ? 0.32 : 0.14)
            }
            PlumoraInventoryMythicShine {
                anchors.fill: parent
                visible: tile.tile.mythic
                running: tile.tile.mythic && tile.visible
            }
            AccessoryThumbnailView {
                objectName: "accessoryThumbnail"
                visible: tile.tile.hasThumbnail
                anchors.fill: parent
                anchors.margins: 4
                tile: tile.tile
            }
            PlumoraSymbol {
                visible: !tile.tile.hasThumbnail
                anchors.centerIn: parent
                name: "sparkles"
                pointSize: 18
                tint: tile.theme.secondaryText
            }
            // On the square, so Tab meets the accessory before its colour dots.
            PlumoraFocusTarget {
                name: tile.tile.displayName
                checkable: true
                checked: tile.tile.equipped
                ringRadius: 14
                onActivated: tile.inventory.toggleAccessory(tile.tile.packID, tile.tile.accessoryID)
            }
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            elide: Text.ElideRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(PlumoraTypography.caption.pixelSize * 0.7)
            text: tile.tile.displayName
            font: PlumoraTypography.caption
            color: tile.tile.equipped ? PlumoraChrome.accentB : tile.theme.primaryText
        }

        PlumoraInventoryDotRow {
            anchors.horizontalCenter: parent.horizontalCenter
            tile: tile.tile
            onChosen: variationID => tile.inventory.selectVariation(variationID, tile.tile.accessoryID, tile.tile.packID)
        }
        PlumoraInventoryDotRow {
            anchors.horizontalCenter: parent.horizontalCenter
            tile: tile.tile
            second: true
            onChosen: variationID => tile.inventory.selectVariation(variationID, tile.tile.accessoryID, tile.tile.packID)
        }
    }

    // The 48-point picture the drag carries.
    Item {
        id: dragPreview
        visible: false
        width: 48
        height: 48

        AccessoryThumbnailView {
            visible: tile.tile.hasThumbnail
            anchors.fill: parent
            tile: tile.tile
        }
        PlumoraSymbol {
            visible: !tile.tile.hasThumbnail
            anchors.centerIn: parent
            name: "sparkles"
            pointSize: 22
            tint: "white"
        }
    }

    HoverHandler {
        onHoveredChanged: hovered ? tile.surface.surfaceState.enterControlHover(tile.tile.hoverKey)
                                  : tile.surface.surfaceState.leaveControlHover(tile.tile.hoverKey)
    }
    TapHandler {
        objectName: "accessoryTileTap"
        onTapped: tile.inventory.toggleAccessory(tile.tile.packID, tile.tile.accessoryID)
    }
    DragHandler {
        id: drag
        target: null
        enabled: tile.tile.dragData !== ""
        onActiveChanged: {
            if (!active)
                return
            const inventory = tile.inventory
            dragPreview.grabToImage(result => {
                tile.Drag.imageSource = result.url
                // The platform's drag runs to its end within the assignment; a drop that dresses
                // the figure rebuilds the page, which may take this tile away meanwhile.
                inventory.setAccessoryDragActive(true)
                tile.Drag.active = true
                inventory.setAccessoryDragActive(false)
            }, Qt.size(48, 48))
        }
    }
}
