import QtQuick
import Plumora.DesignSystem
import Plumora.Menu

// The send-style icon button of the panel's chat composers.
Item {
    id: button

    required property string symbol
    required property color accent
    property bool isActive: false
    property bool isEnabled: true
    required property GlassTheme theme
    // The surface's shared state (the menu's `surfaceState`), which holds the hovered control.
    required property MenuSurfaceState surfaceState

    // Pressed while enabled.
    signal activated()

    readonly property string hoverID: "composer-" + symbol

    implicitWidth: face.width
    implicitHeight: face.height
    opacity: isEnabled ? 1 : 0.58

    Accessible.role: Accessible.Button
    Accessible.name: symbol
    Accessible.onPressAction: if (button.isEnabled) button.activated()

    PlumoraChatBarButtonVisual {
        id: face
        symbol: button.symbol
        fillTint: button.accent
        iconTint: PlumoraChrome.glassInkPrimary(button.theme.dark)
        isActive: button.isActive
        isEnabled: button.isEnabled
        isHovered: button.surfaceState.hoveredControlID === button.hoverID
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onContainsMouseChanged: containsMouse ? button.surfaceState.enterControlHover(button.hoverID)
                                              : button.surfaceState.leaveControlHover(button.hoverID)
        onClicked: if (button.isEnabled) button.activated()
    }
}
