import QtQuick
import Plumora.DesignSystem
import Plumora.Menu

// One sub-tab of the inventory page.
Item {
    id: button

    required property string tab
    required property string title
    required property bool selected
    required property MenuSurfaceState surfaceState
    required property bool reduceMotion
    required property GlassTheme theme

    signal clicked()

    readonly property string hoverKey: "inventory-tab-" + tab
    readonly property bool hovered: surfaceState.hoveredControlID === hoverKey

    objectName: "inventoryTab-" + tab
    implicitHeight: label.implicitHeight + 20
    scale: hovered && !reduceMotion ? 1.014 : 1
    transform: Translate { y: button.hovered && !button.reduceMotion ? -2 : 0 }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(1, 1, 1, button.selected ? 0.24 : 0.08)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, button.selected ? 0.42 : 0.18)
    }
    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: button.title
        font: PlumoraTypography.body
        color: button.selected ? button.theme.primaryText : button.theme.secondaryText
    }
    HoverHandler {
        onHoveredChanged: hovered ? button.surfaceState.enterControlHover(button.hoverKey)
                                  : button.surfaceState.leaveControlHover(button.hoverKey)
    }
    TapHandler {
        onTapped: button.clicked()
    }
    PlumoraFocusTarget {
        role: Accessible.PageTab
        name: button.title
        selectable: true
        selected: button.selected
        ringRadius: 16
        onActivated: button.clicked()
    }
}
