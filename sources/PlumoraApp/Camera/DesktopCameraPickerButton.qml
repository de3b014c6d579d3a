import QtQuick
import Plumora.DesignSystem

// A mode or area button of the framing toolbar: symbol and title on a capsule in its accent,
// full white when selected.
DesktopCameraHoverButton {
    id: root

    property string title
    property string symbol
    property color accent: PlumoraChrome.accentB
    property bool selected: false
    // Unselected text is dimmer on area buttons than on mode buttons.
    property real restingOpacity: 0.72
    property real hoveredOpacity: 0.92

    readonly property color ink: root.selected ? "white"
        : Qt.rgba(1, 1, 1, root.hovered ? root.hoveredOpacity : root.restingOpacity)

    accessibleName: root.title
    implicitWidth: row.implicitWidth + 22
    implicitHeight: row.implicitHeight + 14

    PlumoraCapsuleControlSurface {
        anchors.fill: parent
        accent: root.accent
        isSelected: root.selected
        isHovered: root.hovered
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        PlumoraSymbol {
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol
            tint: root.ink
            pointSize: 10
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            color: root.ink
            font: PlumoraTypography.micro
        }
    }
}
