import QtQuick
import Plumora.DesignSystem

// A quest's small help button: pressing it shows the quest's note beside it until the next press
// or a press elsewhere.
Item {
    id: button
    objectName: "questHelpButton"

    required property string note
    // The quest's title, which names the button for a screen reader.
    required property string quest
    required property GlassTheme theme

    readonly property bool noteShown: popup.visible

    implicitWidth: 18
    implicitHeight: 18

    PlumoraSymbol {
        anchors.centerIn: parent
        name: "questionmark.circle.fill"
        tint: button.theme.secondaryText
        pointSize: 14
        opacity: area.containsMouse ? 1 : 0.7
    }

    MouseArea {
        id: area
        objectName: "questHelpButtonArea"
        anchors.fill: parent
        anchors.margins: -4
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            popup.active = true
            popup.visible = !popup.visible
        }
    }
    PlumoraFocusTarget {
        name: qsTr("About “%1”").arg(button.quest)
        description: button.note
        ringRadius: width / 2
        onActivated: {
            popup.active = true
            popup.visible = !popup.visible
        }
    }

    // Made on the first press: most notes are never opened.
    // Qt 6.4's lint takes the file's outer ids for unqualified inside a component.

    // qmllint disable unqualified

    Loader {
        id: popup
        objectName: "questHelpNote"
        active: false
        visible: false
        z: 10
        x: button.width - width
        y: button.height + 4

        sourceComponent: Item {
            width: Math.min(220, noteText.implicitWidth + 20)
            height: noteText.implicitHeight + 14

            PlumoraTooltipSurface {
                anchors.fill: parent
            }
            Text {
                id: noteText
                objectName: "questHelpNoteText"
                x: 10
                y: 7
                width: parent.width - 20
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                text: button.note
                font: PlumoraTypography.caption
                color: button.theme.primaryText
            }
        }
    }
}
