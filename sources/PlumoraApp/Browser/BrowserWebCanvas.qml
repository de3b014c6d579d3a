pragma ComponentBehavior: Bound
import QtQuick
import Plumora.Browser
import Plumora.DesignSystem

// Every tab's page, stacked: all stay alive, only the active one shows and takes clicks. The
// active tab's address error shows as a badge at the top left.
Item {
    id: canvas

    required property BrowserWebContext context

    clip: true

    Repeater {
        model: canvas.context.workspace.tabs
        delegate: Item {
            id: slot

            required property string tabID
            required property bool active

            width: canvas.width
            height: canvas.height
            opacity: slot.active ? 1 : 0
            enabled: slot.active
            z: slot.active ? 1 : 0

            BrowserWebTab {
                anchors.fill: parent
                context: canvas.context
                tabID: slot.tabID
            }
        }
    }

    Rectangle {
        objectName: "errorBadge"
        z: 2
        x: 12
        y: 12
        visible: canvas.context.workspace.activeTabErrorText.length > 0
        width: errorText.implicitWidth + 24
        height: errorText.implicitHeight + 12
        radius: height / 2
        color: Qt.rgba(PlumoraChrome.destructiveTint.r, PlumoraChrome.destructiveTint.g,
                       PlumoraChrome.destructiveTint.b, 0.9)

        Text {
            id: errorText

            objectName: "errorText"
            anchors.centerIn: parent
            text: canvas.context.workspace.activeTabErrorText
            textFormat: Text.PlainText
            color: "white"
            font: PlumoraTypography.meta
        }
    }

    Rectangle {
        z: 3
        anchors.fill: parent
        radius: 20
        color: "transparent"
        border.width: 1
        border.color: BrowserWorkspaceStyle.hairline
    }
}
