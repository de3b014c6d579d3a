import QtQuick
import Plumora.DesignSystem

// A title and its On/Off pill inside an inspector card.
Item {
    id: row

    required property string title
    required property bool isOn
    required property color accent
    required property GlassTheme theme

    // The pill asks for the opposite value; the owner stores it.
    signal toggled(bool on)

    implicitHeight: pill.implicitHeight

    Text {
        anchors.left: parent.left
        anchors.right: pill.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: row.title
        font: PlumoraTypography.micro
        color: row.theme.primaryText
        elide: Text.ElideRight
    }
    PlumoraTogglePill {
        id: pill
        objectName: "inspectorTogglePill"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        isOn: row.isOn
        tint: row.accent
        dark: row.theme.dark
        Accessible.name: row.title
        Accessible.description: row.isOn ? "On" : "Off"
        onToggled: on => row.toggled(on)
    }
}
