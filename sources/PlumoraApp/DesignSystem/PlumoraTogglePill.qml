import QtQuick
import Plumora.DesignSystem

// An On/Off pill. A tap asks for the opposite value through `toggled`; the owner stores it and
// hands it back in `isOn`.
Rectangle {
    id: pill

    required property bool isOn
    property color tint: PlumoraChrome.brandBlue
    property bool dark: false

    signal toggled(bool on)

    readonly property var look: PlumoraControls.togglePill(tint, isOn, dark)

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 12
    radius: height / 2
    color: look.fill
    border.width: 1
    border.color: look.border
    Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.InOutQuad } }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        PlumoraSymbol {
            objectName: "toggleSymbol"
            anchors.verticalCenter: parent.verticalCenter
            name: pill.isOn ? "checkmark" : "circle"
            tint: pill.look.ink
            pointSize: 12
        }

        Text {
            objectName: "toggleText"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: pill.isOn ? qsTr("On") : qsTr("Off")
            font: PlumoraTypography.meta
            color: pill.look.ink
        }
    }

    TapHandler {
        objectName: "toggleTap"
        onTapped: pill.toggled(!pill.isOn)
    }
}
