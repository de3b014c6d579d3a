import QtQuick
import Plumora.DesignSystem

// A choice card: the tint when active (hover then changes nothing), white glass otherwise.
Rectangle {
    id: card

    required property color tint
    property bool isActive: false
    property bool isHovered: false
    property real cornerRadius: 16

    readonly property var colours: PlumoraSurfaces.selectablePanel(tint, isActive, isHovered)

    radius: cornerRadius
    color: colours.fill
    border.width: 1
    border.color: colours.stroke
}
