pragma ComponentBehavior: Bound

import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Nook

// The nooks tab: the active room as it looks now with "Edit nook", the scenes the companion may
// use (a tap sets one), and, for a room with slots and furniture, the furniture editor.
Column {
    id: tab
    objectName: "inventoryNooks"

    required property NookInventoryTabModel nooks
    required property PlumoraMenuSurface surface
    // Reading the art's singleton installs its image provider on this engine before any picture
    // loads.
    readonly property bool artProviderInstalled: PlumoraNookArt !== null

    readonly property GlassTheme theme: surface.theme
    readonly property NookRoomModel room: tab.nooks.room

    spacing: 12

    // The active room, without the companion.
    Rectangle {
        objectName: "inventoryActiveNook"
        width: tab.width - 2
        height: previewColumn.height + 18
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.055)
        border.color: Qt.rgba(1, 1, 1, 0.12)
        border.width: 0.6

        Column {
            id: previewColumn
            x: 9
            y: 9
            width: parent.width - 18
            spacing: 8

            Rectangle {
                width: parent.width
                height: width / 2.25
                radius: 12
                color: "transparent"
                clip: true

                PlumoraNookSceneSurface {
                    objectName: "inventoryNookPreview"
                    anchors.fill: parent
                    room: tab.room
                    couchLift: -0.12 * height
                    windowScaleBoost: 0.5
                    windowLift: 0.12 * height
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: "transparent"
                    border.color: Qt.rgba(1, 1, 1, 0.16)
                    border.width: 0.6
                }
            }

            Item {
                width: parent.width
                height: Math.max(titles.height, 30)

                Column {
                    id: titles
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 40
                    spacing: 2
                    Text {
                        objectName: "inventoryNookTitle"
                        width: parent.width
                        text: tab.room.sceneTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: PlumoraTypography.body.family
                        font.pixelSize: PlumoraTypography.body.pixelSize
                        font.weight: Font.DemiBold
                        color: tab.theme.primaryText
                    }
                    Text {
                        width: parent.width
                        text: tab.room.sceneSubtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: PlumoraTypography.micro
                        color: tab.theme.secondaryText
                    }
                }

                Rectangle {
                    objectName: "inventoryEditNook"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 30
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.08)
                    enabled: tab.room.customisable
                    opacity: enabled ? 1 : 0.46

                    PlumoraSymbol {
                        anchors.centerIn: parent
                        name: "slider.horizontal.3"
                        tint: tab.theme.primaryText
                        pointSize: 12
                    }
                    MouseArea {
                        objectName: "inventoryEditNookArea"
                        anchors.fill: parent
                        onClicked: tab.nooks.editNook()
                    }
                    PlumoraFocusTarget {
                        enabled: tab.room.customisable
                        name: qsTr("Edit nook")
                        ringRadius: 10
                        onActivated: tab.nooks.editNook()
                    }
                }
            }
        }
    }

    Grid {
        objectName: "inventoryNookScenes"
        width: tab.width - 2
        columns: 2
        columnSpacing: 8
        rowSpacing: 8

        Repeater {
            model: tab.nooks.scenes

            PlumoraInventoryNookSceneCard {
                width: (tab.width - 10) / 2
                surface: tab.surface
                theme: tab.theme
                onTapped: sceneID => tab.room.actions.activateNookScene(sceneID)
            }
        }
    }

    PlumoraInventoryNookFurnitureEditor {
        visible: tab.room.customisable
        width: tab.width - 2
        nooks: tab.nooks
        surface: tab.surface
        theme: tab.theme
    }
}
