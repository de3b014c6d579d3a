import QtQuick
import Plumora.Menu

// The panel's thin divider, in a colour that follows the glass depth.
Rectangle {
    // The shared rows (the menu's `sharedRows`), which know the depth's colour.
    required property MenuSharedRowsModel sharedRows

    implicitHeight: 1
    color: sharedRows.panelDividerColor
    opacity: 0.9
}
