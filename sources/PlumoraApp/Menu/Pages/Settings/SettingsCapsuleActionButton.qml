import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Settings

// A small capsule with a symbol and a title; the destructive kind is drawn in the warning red.
Item {
    id: button

    required property string title
    required property string symbol
    property bool isEnabled: true
    property bool isDestructive: false
    required property GlassTheme theme

    signal clicked()

    readonly property color ink: isDestructive
                                 ? Qt.rgba(PlumoraChrome.destructiveTint.r, PlumoraChrome.destructiveTint.g,
                                           PlumoraChrome.destructiveTint.b, 0.82)
                                 : theme.secondaryText

    implicitWidth: content.implicitWidth + 24
    implicitHeight: content.implicitHeight + 12
    opacity: SettingsRowKit.controlOpacity(isEnabled)

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.06)
        border.width: 0.5
        border.color: button.isDestructive
                      ? Qt.rgba(PlumoraChrome.destructiveTint.r, PlumoraChrome.destructiveTint.g,
                                PlumoraChrome.destructiveTint.b, 0.12)
                      : Qt.rgba(1, 1, 1, 0.12)
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6

        PlumoraSymbol {
            anchors.verticalCenter: parent.verticalCenter
            name: button.symbol
            tint: button.ink
            pointSize: 10.5
        }
        Text {
            objectName: "capsuleTitle"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: button.title
            font: PlumoraTypography.meta
            color: button.ink
        }
    }

    TapHandler {
        enabled: button.isEnabled
        onTapped: button.clicked()
    }

    PlumoraFocusTarget {
        name: button.title
        enabled: button.isEnabled
        ringRadius: height / 2
        onActivated: button.clicked()
    }
}
