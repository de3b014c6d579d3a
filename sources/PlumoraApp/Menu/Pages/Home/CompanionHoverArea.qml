import QtQml
import QtQuick
import Plumora.DesignSystem

// The pointer over a card control: its help text after a moment, its hover and its click.
MouseArea {
    id: area

    property string text: ""

    anchors.fill: parent
    hoverEnabled: true
    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor

    PlumoraToolTip {
        shown: area.containsMouse && area.text.length > 0
        delay: 600
        text: area.text
    }

    // A press that made no click says here how far it got (the journeys turn the lines on).
    LoggingCategory {
        id: presses
        name: "com.plumora.app.menu.cardpresses"
        defaultLogLevel: LoggingCategory.Warning
    }
    onPressed: console.debug(presses, "card control pressed, hovered", area.containsMouse)
    onReleased: console.debug(presses, "card control released, hovered", area.containsMouse)
    onClicked: console.debug(presses, "card control clicked")
    onCanceled: console.debug(presses, "card control press cancelled")
}
