import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Inventory
import Plumora.Nook

// The inventory tab: the header, the sub-tab row and the active sub-tab's content.
Item {
    id: page
    objectName: "inventoryPage"

    required property PlumoraMenuSurface surface
    // The page's part (registered with the page).
    required property InventoryPageModel model

    readonly property GlassTheme theme: surface.theme

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 32

    PlumoraRoutePanelBackground {
        anchors.fill: parent
    }

    Column {
        id: column
        x: 18
        y: 16
        width: page.width - 36
        spacing: 12

        Column {
            width: parent.width
            spacing: 2

            PlumoraMenuSectionEyebrow {
                title: "Inventory"
                theme: page.theme
            }
            Text {
                objectName: "inventoryTitle"
                width: parent.width
                textFormat: Text.PlainText
                elide: Text.ElideRight
                text: page.model.title
                font: PlumoraTypography.headline
                color: page.theme.primaryText
            }
        }

        Row {
            objectName: "inventoryTabRow"
            visible: page.model.visibleTabs.length >= 2
            width: parent.width
            spacing: 8

            // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

            // qmllint disable unqualified

            Repeater {
                model: page.model.visibleTabs

                delegate: PlumoraInventoryTabButton {
                    required property string modelData
                    width: (column.width - 8 * (page.model.visibleTabs.length - 1)) / page.model.visibleTabs.length
                    tab: modelData
                    title: page.model.tabTitle(modelData)
                    selected: page.model.activeTab === modelData
                    surfaceState: page.surface.surfaceState
                    reduceMotion: page.surface.reduceMotion
                    theme: page.theme
                    onClicked: page.model.selectTab(modelData)
                }
            }
        }

        PlumoraInventoryCollection {
            visible: page.model.activeTab === "accessories" && page.model.showsCollection &&
                     page.model.collection.present
            width: parent.width
            cards: page.model.collection
            surface: page.surface
        }

        PlumoraInventoryAccessories {
            visible: page.model.activeTab === "accessories"
            width: parent.width
            model: page.model
            surface: page.surface
        }

        PlumoraInventoryFoodGrid {
            visible: page.model.activeTab === "food"
            width: parent.width
            model: page.model
            surface: page.surface
        }

        PlumoraMenuComingSoonState {
            objectName: "inventoryNooksComingSoon"
            visible: page.model.activeTab === "nooks" && page.model.nooksComingSoon
            width: parent.width
            title: "Nooks"
            detail: "Nook designs are being finished."
            symbol: "house.fill"
            theme: page.theme
        }

        TrackedScrollView {
            objectName: "inventoryNooksScroll"
            visible: page.model.activeTab === "nooks" && !page.model.nooksComingSoon
            width: parent.width
            height: 388

            // A repeater of at most one: the tab is empty without the nook's models.
            Repeater {
                model: page.model.nooks !== null ? 1 : 0

                PlumoraInventoryNooks {
                    width: column.width
                    nooks: page.model.nooks
                    surface: page.surface
                }
            }
        }
    }
}
