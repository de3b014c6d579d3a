import QtQuick
import Plumora.DesignSystem

// A row's Connect, Reconnect or Disconnect capsule.
Item {
    id: capsule

    required property string title
    required property color tint
    required property bool isDestructive
    required property GlassTheme theme

    signal clicked()

    implicitWidth: label.implicitWidth + 28
    implicitHeight: label.implicitHeight + 12

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(capsule.tint.r, capsule.tint.g, capsule.tint.b, capsule.isDestructive ? 0.12 : 0.18)
        border.width: 1
        border.color: Qt.rgba(capsule.tint.r, capsule.tint.g, capsule.tint.b, capsule.isDestructive ? 0.30 : 0.45)
    }
    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: capsule.title
        font: PlumoraTypography.meta
        color: capsule.isDestructive ? Qt.rgba(capsule.tint.r, capsule.tint.g, capsule.tint.b, 0.9)
                                     : capsule.theme.primaryText
    }
    TapHandler {
        enabled: capsule.enabled
        onTapped: capsule.clicked()
    }
}
