import QtQuick
import Plumora.DesignSystem

// The standard card around one block of a page: 12 points of padding on the panel card
// background, as wide as it is given, content leading.
Item {
    id: card

    default property alias content: column.data

    implicitWidth: column.implicitWidth + 24
    implicitHeight: column.implicitHeight + 24

    PlumoraPanelCardBackground {
        objectName: "routePanelCardBackground"
        anchors.fill: parent
    }

    Column {
        id: column
        objectName: "routePanelCardContent"
        x: 12
        y: 12
        width: card.width - 24
        spacing: 0
    }
}
