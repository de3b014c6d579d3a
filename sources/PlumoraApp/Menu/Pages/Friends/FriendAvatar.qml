import QtQuick
import Plumora.DesignSystem

// A friend's round letter avatar: the name's first character; a pending request is dimmed.
Item {
    id: avatar

    required property string letter
    required property bool pending
    required property real size
    required property GlassTheme theme

    implicitWidth: avatar.size
    implicitHeight: avatar.size
    opacity: avatar.pending ? 0.72 : 1
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, avatar.pending ? 0.08 : 0.15)
    }

    Text {
        anchors.centerIn: parent
        text: avatar.letter
        textFormat: Text.PlainText
        font: PlumoraTypography.body
        color: avatar.pending ? PlumoraChrome.glassInkDisabled(avatar.theme.dark) : avatar.theme.primaryText
    }
}
