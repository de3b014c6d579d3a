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
    // What a screen reader calls it: the symbol's name says nothing.
    required property string accessibleName
    property string accessibleDescription: ""

    // Pressed while enabled.
    signal activated()

    readonly property string hoverID: "composer-" + symbol

    implicitWidth: face.width
    implicitHeight: face.height
    opacity: isEnabled ? 1 : 0.58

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

    PlumoraFocusTarget {
        enabled: button.isEnabled
        name: button.accessibleName
        description: button.accessibleDescription
        ringRadius: face.radius
        onActivated: button.activated()
    }
}
