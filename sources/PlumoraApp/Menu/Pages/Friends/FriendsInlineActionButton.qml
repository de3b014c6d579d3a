import QtQuick
import Plumora.DesignSystem

// A capsule text button of the friends card (Accept, Decline, Remove, the test friend): filled
// with its tint when primary, a faint glass capsule in its tint's ink otherwise.
Item {
    id: button

    required property string title
    required property color tint
    property bool isPrimary: false
    // What a screen reader calls it, where the title alone says too little.
    property string accessibleName: title

    signal activated()

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 12

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.isPrimary ? button.tint : Qt.rgba(1, 1, 1, 0.08)
        border.width: 0.5
        border.color: button.isPrimary ? Qt.rgba(button.tint.r, button.tint.g, button.tint.b, 0.92)
                                       : Qt.rgba(1, 1, 1, 0.15)
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: button.title
        textFormat: Text.PlainText
        font: PlumoraTypography.micro
        color: button.isPrimary ? "white" : button.tint
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }

    PlumoraFocusTarget {
        name: button.accessibleName
        ringRadius: height / 2
        onActivated: button.activated()
    }
}
