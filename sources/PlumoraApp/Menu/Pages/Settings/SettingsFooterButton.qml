import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Settings

// One button of the settings card's footer: symbol and title centred across the width it is
// given, over a glass plate that takes the accent while active.
Item {
    id: button

    required property settingsButtonLook look
    required property GlassTheme theme

    signal clicked()

    readonly property color ink: look.usesSecondaryText ? theme.secondaryText : look.tint

    implicitWidth: content.implicitWidth + 24
    implicitHeight: content.implicitHeight + 20
    opacity: SettingsRowKit.controlOpacity(look.isEnabled)

    PlumoraGlassSurface {
        anchors.fill: parent
        radius: 14
        style: button.look.isActive ? PlumoraSurfaces.liquid(button.ink, 0.06, 0.08, 0.25)
                                    : PlumoraSurfaces.liquid(undefined, 0.06, 0.02, 0.12)
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6

        PlumoraSymbol {
            anchors.verticalCenter: parent.verticalCenter
            name: button.look.symbol
            tint: button.ink
            pointSize: 12
        }
        Text {
            objectName: "footerButtonTitle"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: button.look.title
            font: PlumoraTypography.body
            color: button.theme.secondaryText
        }
    }

    TapHandler {
        objectName: "footerButtonTap"
        enabled: button.look.isEnabled
        onTapped: button.clicked()
    }

    PlumoraFocusTarget {
        name: button.look.title
        enabled: button.look.isEnabled
        ringRadius: 14
        onActivated: button.clicked()
    }
}
