import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem

// The 30-point square with a symbol that the section's plus and the page's back share.
Item {
    id: button

    required property string symbol
    required property string help
    required property GlassTheme theme

    signal clicked()

    implicitWidth: 30
    implicitHeight: 30

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: Qt.rgba(1, 1, 1, 0.12)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.24)
    }
    PlumoraSymbol {
        anchors.centerIn: parent
        name: button.symbol
        tint: button.theme.primaryText
        pointSize: 13
    }
    HoverHandler {
        id: hover
        enabled: button.enabled
    }
    TapHandler {
        enabled: button.enabled
        onTapped: button.clicked()
    }
    ToolTip.visible: hover.hovered
    ToolTip.text: button.help
    ToolTip.delay: 600
}
