import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Inventory

// The six foods, three to a row; a click feeds one to the companion.
Grid {
    id: grid

    required property InventoryPageModel model
    required property PlumoraMenuSurface surface

    readonly property GlassTheme theme: surface.theme

    objectName: "inventoryFoodGrid"
    columns: 3
    columnSpacing: 10
    rowSpacing: 10

    // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

    // qmllint disable unqualified

    Repeater {
        model: grid.model.foodCards

        delegate: Item {
            id: card
            required property InventoryFoodCardItem modelData
            readonly property bool lifted: grid.surface.surfaceState.hoveredControlID === modelData.hoverKey &&
                                           !grid.surface.reduceMotion

            objectName: "foodCard-" + modelData.food
            width: (grid.width - 20) / 3
            height: cardColumn.implicitHeight + 16
            scale: lifted ? 1.014 : 1
            transform: Translate { y: card.lifted ? -2 : 0 }

            Column {
                id: cardColumn
                y: 8
                width: parent.width
                spacing: 6

                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 44
                    height: 44

                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: Qt.rgba(1, 1, 1, card.modelData.empty ? 0.06 : 0.12)
                        border.width: 0.5
                        border.color: Qt.rgba(1, 1, 1, card.modelData.empty ? 0.10 : 0.18)
                    }
                    PlumoraSymbol {
                        anchors.centerIn: parent
                        name: card.modelData.symbol
                        pointSize: 22
                        tint: card.modelData.empty ? grid.theme.secondaryText : grid.theme.primaryText
                    }
                    Rectangle {
                        x: parent.width - width + 4
                        y: -4
                        width: countLabel.implicitWidth + 10
                        height: countLabel.implicitHeight + 4
                        radius: height / 2
                        color: Qt.rgba(0, 0, 0, card.modelData.empty ? 0.28 : 0.55)

                        Text {
                            id: countLabel
                            objectName: "foodCount"
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: card.modelData.countText
                            font.family: PlumoraTypography.micro.family
                            font.pixelSize: PlumoraTypography.micro.pixelSize
                            font.weight: Font.DemiBold
                            color: "white"
                        }
                    }
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    text: card.modelData.name
                    font: PlumoraTypography.caption
                    color: card.modelData.empty ? grid.theme.secondaryText : grid.theme.primaryText
                }
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: badge.implicitWidth + 14
                    height: badge.implicitHeight + 6
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.08)

                    Text {
                        id: badge
                        objectName: "foodBadge"
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: card.modelData.badgeTitle
                        font: PlumoraTypography.micro
                        color: card.modelData.empty ? grid.theme.secondaryText : PlumoraChrome.accentA
                    }
                }
            }

            HoverHandler {
                onHoveredChanged: hovered ? grid.surface.surfaceState.enterControlHover(card.modelData.hoverKey)
                                          : grid.surface.surfaceState.leaveControlHover(card.modelData.hoverKey)
            }
            TapHandler {
                onTapped: grid.model.feed(card.modelData.food)
            }
            PlumoraFocusTarget {
                name: card.modelData.name + ", " + card.modelData.countText
                description: card.modelData.badgeTitle
                ringRadius: 12
                onActivated: grid.model.feed(card.modelData.food)
            }
        }
    }
}
