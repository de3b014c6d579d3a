import QtQuick
import Plumora.Chat
import Plumora.Desktop.Stage
import Plumora.ShellHosts

// The docked chat nook on the desktop stage, over the composer: the faded panel, the transcript,
// the title bar and the resize strip along the top edge, each an interactive surface of the
// overlay, and the hover trackers that let the nook rest. The nook part computes every place;
// this view binds the stage's size and the composer's centre into it and draws.
Item {
    id: root

    // The nook part (DesktopChatNookModel).
    property DesktopChatNookModel nook: null
    // The stage's computed state: the composer's centre (handed in by the stage view).
    property DesktopCompanionStageState stageState: null
    // The thinking dots and the target's badge; each may be none.
    property Component thinkingDots: null
    property Component targetBadge: null

    readonly property bool shown: root.nook !== null && root.nook.shown

    Binding {
        target: root.nook
        property: "stageSize"
        value: Qt.size(root.width, root.height)
        when: root.nook !== null
    }
    Binding {
        target: root.nook
        property: "composerPosition"
        value: root.stageState ? root.stageState.composerPosition : Qt.point(root.width - 210, root.height - 50)
        when: root.nook !== null
    }

    onShownChanged: {
        if (!root.shown && root.nook)
            root.nook.resetDesktopChatHover();
    }
    Component.onDestruction: {
        if (root.nook)
            root.nook.stageDisappeared();
    }

    Item {
        id: layers
        anchors.fill: parent
        visible: root.shown

        // The panel: carries the chat's drag, and eats single clicks.
        Item {
            objectName: "chatNookBackground"
            z: 3.0
            OverlayInput.interactive: true
            width: root.nook ? root.nook.nookWidth : 0
            height: root.nook ? root.nook.nookHeight : 0
            x: root.nook ? root.nook.nookCenter.x - width / 2 : 0
            y: root.nook ? root.nook.nookCenter.y - height / 2 : 0
            opacity: root.nook ? root.nook.backgroundOpacity : 1
            Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.InOutQuad } }

            ChatNookBackground {
                anchors.fill: parent
                cornerRadius: 18
                fadeDistance: 558
                minimumOpacity: 0.03
            }

            ChatNookGlobalDrag {
                objectName: "chatNookBackgroundDrag"
                anchors.fill: parent
                onDragChanged: (dx, dy) => root.nook.chatDragChanged(dx, dy)
                onDragEnded: (dx, dy) => root.nook.commitDesktopChatDrag(dx, dy)
            }
        }

        Item {
            objectName: "chatNookTranscriptLayer"
            z: 3.3
            OverlayInput.interactive: true
            width: root.nook ? root.nook.nookWidth : 0
            height: root.nook ? root.nook.transcriptHeight : 0
            x: root.nook ? root.nook.transcriptCenter.x - width / 2 : 0
            y: root.nook ? root.nook.transcriptCenter.y - height / 2 : 0
            Loader {
                anchors.fill: parent
                active: root.shown
                // Qt 6.4's Loader refuses bound components, and its lint takes outer ids only in bound ones.
                // qmllint disable unqualified
                sourceComponent: DesktopChatTranscriptView {
                    transcript: root.nook.transcript
                    thinkingDots: root.thinkingDots
                }
                // qmllint enable unqualified
            }
        }

        ChatNookTopBar {
            objectName: "chatNookTopBar"
            z: 3.6
            OverlayInput.interactive: true
            width: 376
            height: 36
            x: root.nook ? root.nook.topBarCenter.x - width / 2 : 0
            y: root.nook ? root.nook.topBarCenter.y - height / 2 : 0
            opacity: root.nook ? root.nook.topBarOpacity : 1
            Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.InOutQuad } }
            title: root.nook ? root.nook.title : ""
            targetBadge: root.targetBadge
            onChatDragChanged: (dx, dy) => root.nook.chatDragChanged(dx, dy)
            onChatDragEnded: (dx, dy) => root.nook.commitDesktopChatDrag(dx, dy)
            onChatDragReset: root.nook.resetDesktopChatOffset()
            onCloseRequested: root.nook.close()
        }

        ChatNookTopResizeHandle {
            objectName: "chatNookResizeHandle"
            z: 3.8
            OverlayInput.interactive: true
            width: 360
            height: 8
            x: root.nook ? root.nook.resizeHandleCenter.x - width / 2 : 0
            y: root.nook ? root.nook.resizeHandleCenter.y - height / 2 : 0
            opacity: root.nook ? root.nook.resizeHandleOpacity : 1
            Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.InOutQuad } }
            onHeightDragChanged: dy => root.nook.heightDragChanged(dy)
            onHeightDragEnded: dy => root.nook.heightDragEnded(dy)
            onHeightDragReset: root.nook.resetNookHeight()
        }

        ChatNookHoverTrackingView {
            objectName: "chatNookHoverTracker"
            z: 4.4
            width: root.nook ? root.nook.nookWidth : 0
            height: root.nook ? root.nook.nookHeight : 0
            x: root.nook ? root.nook.nookCenter.x - width / 2 : 0
            y: root.nook ? root.nook.nookCenter.y - height / 2 : 0
            onHoverChanged: hovering => root.nook.updateDesktopChatHover(hovering)
        }

        ChatNookHoverTrackingView {
            objectName: "chatNookTranscriptHoverTracker"
            z: 4.6
            width: root.nook ? root.nook.nookWidth : 0
            height: root.nook ? root.nook.transcriptHeight : 0
            x: root.nook ? root.nook.transcriptCenter.x - width / 2 : 0
            y: root.nook ? root.nook.transcriptCenter.y - height / 2 : 0
            onHoverChanged: hovering => root.nook.updateDesktopChatTranscriptHover(hovering)
        }
    }
}
