import QtQuick
import Plumora.DesignSystem

// A square glyph button of a roster row (Message, the developer's receive buttons).
Item {
    id: button

    required property string symbol
    required property color tint
    required property color fill
    required property color stroke
    required property GlassTheme theme
    property bool isEnabled: true
    // What a screen reader calls it: a glyph says nothing.
    required property string accessibleName
    property string accessibleDescription: ""

    signal activated()

    implicitWidth: 28
    implicitHeight: 28
    opacity: button.isEnabled ? 1 : 0.72

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: button.fill
        border.width: 0.6
        border.color: button.stroke
    }

    PlumoraSymbol {
        anchors.centerIn: parent
        name: button.symbol
        tint: button.isEnabled ? button.tint : button.theme.secondaryText
        pointSize: 12
    }

    MouseArea {
        anchors.fill: parent
        enabled: button.isEnabled
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }

    PlumoraFocusTarget {
        enabled: button.isEnabled
        name: button.accessibleName
        description: button.accessibleDescription
        ringRadius: 8
        onActivated: button.activated()
    }
}
