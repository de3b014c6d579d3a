import QtQuick
import Plumora.Account
import Plumora.DesignSystem
import Plumora.Menu

// A 32-point icon button for page headers: a symbol (or progress) on the icon-button shell, with
// the hover lift and help. Disabled it is drawn faint and ignores presses.
PlumoraSignInPressable {
    id: button

    required property string symbol
    required property color accent
    required property string hoverID
    // The panel's shared state, which holds the hovered control.
    required property MenuSurfaceState surfaceState
    required property GlassTheme theme
    property bool isActive: false
    property bool showsProgress: false

    readonly property color ink: isActive ? theme.activeText : theme.primaryText

    isHovered: surfaceState.hoveredControlID === hoverID
    reduceMotion: PlumoraAccessibility.reduceMotion
    implicitWidth: 32
    implicitHeight: 32
    opacity: isEnabled ? 1 : 0.58
    onHoverEntered: surfaceState.enterControlHover(hoverID)
    onHoverExited: surfaceState.leaveControlHover(hoverID)

    PlumoraIconButtonShell {
        accent: button.accent
        isActive: button.isActive
        isEnabled: button.isEnabled
        isHovered: button.isHovered
        size: 32
        cornerRadius: 10

        PlumoraSignInProgress {
            objectName: "headerIconProgress"
            anchors.centerIn: parent
            visible: button.showsProgress
            tint: button.ink
        }
        PlumoraSymbol {
            objectName: "headerIconSymbol"
            anchors.centerIn: parent
            visible: !button.showsProgress
            name: button.symbol
            pointSize: 12
            tint: button.ink
        }
    }
}
