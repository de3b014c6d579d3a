pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Nook

// The nooks tab's furniture editor: the room's items (a tap selects one), its unlocked slots
// with what each shows and a button that places the selected item there, and the reset button.
Rectangle {
    id: editor
    objectName: "inventoryNookFurnitureEditor"

    required property NookInventoryTabModel nooks
    property PlumoraMenuSurface surface: null
    property GlassTheme theme: null

    height: editorColumn.height + 18
    radius: 14
    color: Qt.rgba(1, 1, 1, 0.045)
    border.color: Qt.rgba(1, 1, 1, 0.10)
    border.width: 0.6

    Column {
        id: editorColumn
        x: 9
        y: 9
        width: parent.width - 18
        spacing: 10

        Item {
            width: parent.width
            height: 24
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Furniture"
                textFormat: Text.PlainText
                font.family: PlumoraTypography.caption.family
                font.pixelSize: PlumoraTypography.caption.pixelSize
                font.weight: Font.DemiBold
                color: editor.theme ? editor.theme.primaryText : "white"
            }
            Item {
                objectName: "inventoryNookReset"
                anchors.right: parent.right
                width: 28
                height: 24
                PlumoraSymbol {
                    anchors.centerIn: parent
                    name: "arrow.counterclockwise"
                    tint: editor.theme ? editor.theme.secondaryText : "white"
                    pointSize: 11
                }
                MouseArea {
                    id: inventoryResetArea
                    objectName: "inventoryNookResetArea"
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: editor.nooks.room.actions.resetActiveNookLayout()
                }
                PlumoraFocusTarget {
                    name: qsTr("Reset layout")
                    ringRadius: 8
                    onActivated: editor.nooks.room.actions.resetActiveNookLayout()
                }
                ToolTip.visible: inventoryResetArea.containsMouse
                ToolTip.delay: 700
                ToolTip.text: qsTr("Reset layout")
            }
        }

        Grid {
            width: parent.width
            columns: 3
            columnSpacing: 8
            rowSpacing: 8

            Repeater {
                model: editor.nooks.furniture

                Item {
                    id: card
                    required property string itemID
                    required property string title
                    required property url source
                    required property bool selected
                    required property string hoverKey
                    readonly property bool lifted: editor.surface !== null
                                                   && editor.surface.surfaceState.hoveredControlID === card.hoverKey
                                                   && !editor.surface.reduceMotion

                    objectName: "inventoryNookFurniture_" + itemID
                    width: (editorColumn.width - 16) / 3
                    height: 46 + 5 + cardTitle.height
                    scale: card.lifted ? 1.014 : 1
                    transform: Translate { y: card.lifted ? -2 : 0 }

                    Rectangle {
                        id: thumbnail
                        width: parent.width
                        height: 46
                        radius: 10
                        color: Qt.rgba(1, 1, 1, card.selected ? 0.13 : 0.07)
                        border.color: Qt.rgba(1, 1, 1, card.selected ? 0.58 : 0.14)
                        border.width: card.selected ? 1.2 : 0.6
                        Image {
                            anchors.fill: parent
                            anchors.margins: 5
                            source: card.source
                            fillMode: Image.PreserveAspectFit
                            smooth: false
                        }
                    }
                    Text {
                        id: cardTitle
                        anchors.top: thumbnail.bottom
                        anchors.topMargin: 5
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: card.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.round(PlumoraTypography.micro.pixelSize * 0.74)
                        font: PlumoraTypography.micro
                        color: editor.theme ? (card.selected ? editor.theme.activeText : editor.theme.secondaryText)
                                            : "white"
                    }
                    HoverHandler {
                        onHoveredChanged: {
                            if (!editor.surface)
                                return
                            if (hovered)
                                editor.surface.surfaceState.enterControlHover(card.hoverKey)
                            else
                                editor.surface.surfaceState.leaveControlHover(card.hoverKey)
                        }
                    }
                    MouseArea {
                        objectName: "inventoryNookFurnitureArea_" + card.itemID
                        anchors.fill: parent
                        onClicked: editor.nooks.selectItem(card.itemID)
                    }
                    PlumoraFocusTarget {
                        name: card.title
                        selectable: true
                        selected: card.selected
                        ringRadius: 10
                        onActivated: editor.nooks.selectItem(card.itemID)
                    }
                }
            }
        }

        Column {
            width: parent.width
            spacing: 7

            Repeater {
                model: editor.nooks.slotRows

                Rectangle {
                    id: row
                    required property string slotID
                    required property string title
                    required property string currentTitle
                    required property bool fits
                    required property string placeTooltip

                    objectName: "inventoryNookSlot_" + slotID
                    width: parent.width
                    height: 34
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.045)

                    Text {
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 58
                        text: row.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: PlumoraTypography.caption
                        color: editor.theme ? editor.theme.primaryText : "white"
                    }
                    Text {
                        objectName: "inventoryNookSlotItem"
                        x: 74
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 74 - 42
                        text: row.currentTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: PlumoraTypography.micro
                        color: editor.theme ? editor.theme.secondaryText : "white"
                    }
                    Item {
                        objectName: "inventoryNookPlace_" + row.slotID
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 26
                        height: 22
                        enabled: row.fits
                        opacity: row.fits ? 1 : 0.58

                        PlumoraSymbol {
                            anchors.centerIn: parent
                            name: row.fits ? "plus.circle.fill" : "slash.circle"
                            tint: row.fits ? PlumoraChrome.accentA : (editor.theme ? editor.theme.secondaryText : "white")
                            pointSize: 13
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: editor.nooks.placeSelected(row.slotID)
                        }
                        PlumoraFocusTarget {
                            name: row.placeTooltip.length > 0 ? row.placeTooltip : qsTr("Place in %1").arg(row.title)
                            ringRadius: 8
                            onActivated: editor.nooks.placeSelected(row.slotID)
                        }
                    }
                }
            }
        }
    }
}
