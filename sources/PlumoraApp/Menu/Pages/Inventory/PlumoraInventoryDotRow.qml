import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Inventory

// One row of an accessory's colour dots; a selected dot is larger and ringed brighter, in the
// same 9-point footprint.
Row {
    id: row

    required property InventoryAccessoryTile tile
    // The second row of a seven-or-more split, else the first.
    property bool second: false

    signal chosen(string variationID)

    visible: (second ? tile.secondDotRow : tile.firstDotRow).length > 0
    spacing: 4

    // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

    // qmllint disable unqualified

    Repeater {
        model: row.second ? row.tile.secondDotRow : row.tile.firstDotRow

        delegate: Item {
            id: dot
            required property InventoryAccessoryDot modelData
            objectName: "accessoryDot-" + modelData.variationID
            width: 9
            height: 9

            Rectangle {
                anchors.centerIn: parent
                width: dot.modelData.selected ? 9 : 7
                height: width
                radius: width / 2
                color: dot.modelData.color
                border.width: dot.modelData.selected ? 1.2 : 0.6
                border.color: Qt.rgba(1, 1, 1, dot.modelData.selected ? 0.92 : 0.32)
            }
            TapHandler {
                onTapped: row.chosen(dot.modelData.variationID)
            }
            PlumoraFocusTarget {
                role: Accessible.RadioButton
                name: dot.modelData.displayName
                checkable: true
                checked: dot.modelData.selected
                ringRadius: 4.5
                ringGap: 2
                onActivated: row.chosen(dot.modelData.variationID)
            }
        }
    }
}
