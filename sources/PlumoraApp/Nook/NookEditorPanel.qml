pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Plumora.Nook
import Plumora.DesignSystem

// The overlay's furniture picker: the room's kinds as chips with the reset button at the end,
// and the tiles of the selected kind. A tile tap selects (and places when one slot fits); a tile
// dragged onto the room places it where it is dropped.
Rectangle {
    id: root

    required property NookEditorPanelModel panel
    // Reading the art's singleton installs its image provider on this engine before any picture
    // loads.
    readonly property bool artProviderInstalled: PlumoraNookArt !== null

    height: content.height + 20
    radius: 18
    color: Qt.rgba(0.04, 0.045, 0.055, 0.96)
    border.color: Qt.rgba(1, 1, 1, 0.18)
    border.width: 0.8

    Column {
        id: content
        x: 10
        y: 10
        width: root.width - 20
        spacing: 10

        // The kind chips, and the reset button at the row's end.
        Item {
            width: parent.width
            height: 32

            Row {
                spacing: 8
                Repeater {
                    model: root.panel.kinds

                    Rectangle {
                        id: chip
                        required property string modelData
                        readonly property bool selected: chip.modelData === root.panel.selectedEditorKind

                        objectName: "nookKindChip_" + chip.modelData
                        width: Math.max(86, chipRow.implicitWidth + 18)
                        height: 32
                        radius: 16
                        color: Qt.rgba(1, 1, 1, chip.selected ? 0.88 : 0.12)

                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 5
                            PlumoraSymbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: root.panel.kindSymbol(chip.modelData)
                                tint: chip.selected ? Qt.rgba(0, 0, 0, 0.82) : Qt.rgba(1, 1, 1, 0.88)
                                pointSize: 11
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.panel.kindLabel(chip.modelData)
                                textFormat: Text.PlainText
                                color: chip.selected ? Qt.rgba(0, 0, 0, 0.82) : Qt.rgba(1, 1, 1, 0.88)
                                font.family: PlumoraTypography.micro.family
                                font.pixelSize: PlumoraTypography.micro.pixelSize
                                font.weight: Font.DemiBold
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: root.panel.tapKind(chip.modelData)
                        }
                        PlumoraFocusTarget {
                            role: Accessible.PageTab
                            name: root.panel.kindLabel(chip.modelData)
                            selectable: true
                            selected: chip.selected
                            ringRadius: chip.radius
                            onActivated: root.panel.tapKind(chip.modelData)
                        }
                    }
                }
            }

            Rectangle {
                objectName: "nookEditorReset"
                anchors.right: parent.right
                width: 30
                height: 30
                radius: 15
                color: Qt.rgba(0, 0, 0, 0.34)
                PlumoraSymbol {
                    anchors.centerIn: parent
                    name: "arrow.counterclockwise"
                    tint: Qt.rgba(1, 1, 1, 0.88)
                    pointSize: 12
                }
                MouseArea {
                    id: editorResetArea
                    objectName: "nookEditorResetArea"
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: root.panel.reset()
                }
                PlumoraFocusTarget {
                    name: qsTr("Reset layout")
                    ringRadius: 15
                    onActivated: root.panel.reset()
                }
                ToolTip.visible: editorResetArea.containsMouse
                ToolTip.delay: 700
                ToolTip.text: qsTr("Reset layout")
            }
        }

        Flickable {
            width: parent.width
            height: 88
            contentWidth: strip.width + 4
            flickableDirection: Flickable.HorizontalFlick
            clip: true

            Row {
                id: strip
                x: 2
                y: 2
                spacing: 10

                Repeater {
                    model: root.panel.tileRows

                    NookEditorTile {
                        id: tileDelegate
                        onTapped: root.panel.tapTile(tileDelegate.itemID)
                    }
                }
            }
        }
    }
}
