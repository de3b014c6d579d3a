import QtQuick
import Plumora.Chat
import Plumora.ShellHosts

// The docked chat nook's layers over the stage: the faded panel, the transcript, the title bar and
// the resize strip along the top edge, each an interactive surface of the overlay, and the hover
// trackers that let the nook rest. DesktopChatNookOverlay makes them the first time the nook
// shows and keeps them.
Item {
    id: root

    required property DesktopChatNookOverlay overlay
    readonly property DesktopChatNookModel nook: root.overlay.nook
    readonly property bool shown: root.overlay.shown
    readonly property Component thinkingDots: root.overlay.thinkingDots
    readonly property DesktopChatComposerModel composer: root.overlay.composer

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
                browserAgent: root.overlay.browserAgent
                otherSideName: root.nook.title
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
        composer: root.composer
        onChatDragChanged: (dx, dy) => root.nook.chatDragChanged(dx, dy)
        onChatDragEnded: (dx, dy) => root.nook.commitDesktopChatDrag(dx, dy)
        onChatDragReset: root.nook.resetDesktopChatOffset()
        onCloseRequested: root.nook.close()
        onTargetListRequested: choices = root.nook ? root.nook.targetChoices() : []
        onTargetChosen: targetID => root.nook.chooseTarget(targetID)
    }

    // Says each message that comes in to a screen reader: an alert, shown anew for each arrival
    // while the chat is open (a screen reader reads an alert as it shows).
    Item {
        id: arrivalAlert
        objectName: "chatNookArrivalAlert"
        width: 1
        height: 1
        visible: false
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.nook ? root.nook.arrivalAnnouncement : ""

        Connections {
            target: root.nook
            function onArrivalAnnounced() {
                arrivalAlert.visible = false
                arrivalAlert.visible = root.shown
            }
        }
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
