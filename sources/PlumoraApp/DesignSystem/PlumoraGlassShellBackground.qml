import QtQuick
import Plumora.DesignSystem

// A glass fill with two accent colours, for the inspector's cards.
Item {
    id: shell

    property real cornerRadius: 18
    property color leadingAccent: PlumoraChrome.brandBlue
    property color trailingAccent: PlumoraChrome.brandBlue
    property real fillOpacity: 0.3
    property real emphasis: 0

    function accentAt(colour, opacity) {
        return Qt.rgba(colour.r, colour.g, colour.b, colour.a * opacity)
    }

    Rectangle {
        objectName: "shellFill"
        anchors.fill: parent
        radius: shell.cornerRadius
        color: Qt.rgba(1, 1, 1, shell.fillOpacity * 0.7)
    }

    Rectangle {
        anchors.fill: parent
        radius: shell.cornerRadius
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.42) }
            GradientStop { position: 0.25; color: shell.accentAt(shell.leadingAccent, 0.06 + 0.04 * shell.emphasis) }
            GradientStop { position: 0.5; color: shell.accentAt(shell.trailingAccent, 0.05 + 0.04 * shell.emphasis) }
            GradientStop { position: 0.75; color: Qt.rgba(1, 1, 1, 0.04) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: shell.cornerRadius
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.4)
    }

    // The soft highlight near the top-leading corner.
    Rectangle {
        x: 18
        y: 9
        width: 48
        height: 10
        radius: 5
        color: Qt.rgba(1, 1, 1, 0.62)
        opacity: 0.5
    }
}
