import QtQuick
import Plumora.DesignSystem

// One of a reminder bubble's two buttons: the primary one white with blue ink, the secondary
// one dark with a thin light border.
Item {
    id: button

    property string title: ""
    property bool primary: false

    signal clicked()

    width: label.implicitWidth + (button.primary ? 32 : 24)
    height: label.implicitHeight + 14

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: button.primary ? "white" : Qt.rgba(0, 0, 0, 0.3)
        border.width: button.primary ? 0 : 1
        border.color: Qt.rgba(1, 1, 1, 0.24)
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: button.title
        color: button.primary ? PlumoraChrome.brandBlue : Qt.rgba(1, 1, 1, 0.92)
        font.family: PlumoraTypography.callout.family
        font.pixelSize: PlumoraTypography.callout.pixelSize
        font.weight: button.primary ? Font.DemiBold : PlumoraTypography.callout.weight
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
