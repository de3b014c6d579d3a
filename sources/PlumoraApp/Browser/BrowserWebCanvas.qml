pragma ComponentBehavior: Bound
import QtQuick
import Plumora.Browser
import Plumora.DesignSystem

// Every tab's page, stacked: all stay alive, only the active one shows and takes clicks. The
// active tab's address error shows as a badge at the top left; without web views, why.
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

            // The page's web view comes from the module that links WebEngine, loaded with the window.
            Loader {
                anchors.fill: parent
                Component.onCompleted: {
                    if (canvas.context.unavailableText.length === 0)
                        setSource(canvas.context.pageView, {
                                      "context": canvas.context,
                                      "tabID": slot.tabID
                                  });
                }
            }
        }
    }

    Column {
        objectName: "unavailable"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        spacing: 8
        visible: canvas.context.unavailableText.length > 0

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Web pages can't be shown"
            textFormat: Text.PlainText
            color: "white"
            font: PlumoraTypography.sectionTitle
        }

        Text {
            objectName: "unavailableText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: canvas.context.unavailableText
            textFormat: Text.PlainText
            color: PlumoraChrome.glassInkSecondary(true)
            font: PlumoraTypography.meta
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
