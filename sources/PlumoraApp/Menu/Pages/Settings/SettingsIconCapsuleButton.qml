import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem
import Plumora.Menu.Pages.Settings

// A 32-point icon button on the design system's shell, with its tooltip and an optional pulse
// light on its corner. Hover never changes it.
Item {
    id: button

    required property settingsButtonLook look
    required property string help
    required property GlassTheme theme
    property bool pulse: false
    property real pulseSeed: 0

    signal clicked()

    implicitWidth: 32
    implicitHeight: 32
    opacity: SettingsRowKit.controlOpacity(look.isEnabled)

    PlumoraIconButtonShell {
        anchors.fill: parent
        accent: button.look.tint
        isActive: button.look.isActive
        isEnabled: button.look.isEnabled
        size: 32
        cornerRadius: 10

        PlumoraSymbol {
            anchors.centerIn: parent
            name: button.look.symbol
            tint: button.look.isActive ? button.theme.activeText : button.theme.primaryText
            pointSize: 11
        }
    }

    PlumoraMenuPulseLight {
        objectName: "iconButtonPulse"
        visible: button.pulse
        x: parent.width - width / 2 + 4
        y: -height / 2 - 3
        scale: 0.6
        tint: button.look.tint
        isActive: true
        glassTheme: button.theme
        seed: button.pulseSeed
    }

    HoverHandler { id: hover }
    // A tooltip waits for the pointer to rest, as the desktop's own do, so a quick click never
    // meets it.
    ToolTip.visible: hover.hovered && button.help.length > 0
    ToolTip.delay: 700
    ToolTip.text: button.help

    TapHandler {
        objectName: "iconButtonTap"
        enabled: button.look.isEnabled
        onTapped: button.clicked()
    }

    // The button shows only its symbol: its help names it.
    PlumoraFocusTarget {
        name: button.help
        enabled: button.look.isEnabled
        ringRadius: 10
        onActivated: button.clicked()
    }
}
