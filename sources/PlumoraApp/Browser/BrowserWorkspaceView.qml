import QtQuick
import QtQuick.Layouts
import Plumora.Browser

// The workspace's root view: the toolbar over the web canvas on the left, the chat sidebar on
// the right, over the backdrop.
Item {
    id: root

    required property BrowserWebContext context

    BrowserWindowBackdrop {
        anchors.fill: parent
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 520
            spacing: 6

            BrowserToolbar {
                Layout.fillWidth: true
                workspace: root.context.workspace
            }

            BrowserWebCanvas {
                Layout.fillWidth: true
                Layout.fillHeight: true
                context: root.context
            }
        }

        BrowserChatSidebar {
            objectName: "chatSidebar"
            Layout.preferredWidth: 380
            Layout.fillHeight: true
            workspace: root.context.workspace
            onGoalSubmitted: goal => root.context.submitGoal(goal)
            onStopRequested: root.context.requestStop()
        }
    }
}
