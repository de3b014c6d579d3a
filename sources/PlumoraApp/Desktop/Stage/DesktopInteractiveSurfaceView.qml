import QtQuick
import Plumora.ShellHosts

// Content the click-through overlay treats as interactive: while this item is visible and
// enabled its whole rectangle joins the overlay window's input region, so clicks there reach the
// content instead of the windows below. Sized by its content unless the caller sizes it.
Item {
    id: root

    default property alias content: contentHolder.data

    implicitWidth: contentHolder.childrenRect.width
    implicitHeight: contentHolder.childrenRect.height

    OverlayInput.interactive: true

    Item {
        id: contentHolder
        anchors.fill: parent
    }
}
