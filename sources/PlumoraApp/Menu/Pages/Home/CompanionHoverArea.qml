import QtQuick
import QtQuick.Controls

// The pointer over a card control: its help text after a moment, its hover and its click.
MouseArea {
    id: area

    property string text: ""

    anchors.fill: parent
    hoverEnabled: true
    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor

    ToolTip.visible: area.containsMouse && area.text.length > 0
    ToolTip.delay: 600
    ToolTip.text: area.text
}
