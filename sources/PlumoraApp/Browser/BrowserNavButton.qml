import QtQuick
import Plumora.Browser
import Plumora.DesignSystem

// One round navigation button of the toolbar.
Rectangle {
    id: button

    // The symbol's name.
    required property string symbol
    signal activated

    width: 30
    height: 30
    radius: 15
    color: BrowserWorkspaceStyle.insetFill
    border.width: 1
    border.color: BrowserWorkspaceStyle.hairline

    PlumoraSymbol {
        anchors.centerIn: parent
        name: button.symbol
        pointSize: 13
        tint: Qt.rgba(1, 1, 1, button.enabled ? 0.9 : 0.3)
    }

    MouseArea {
        anchors.fill: parent
        onClicked: button.activated()
    }
}
