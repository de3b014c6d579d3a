pragma ComponentBehavior: Bound
import QtQuick
import Plumora.Browser
import Plumora.Chat
import Plumora.DesignSystem

// The desktop chat transcript: the current target's bubbles, oldest first, sized to their text
// and resting at the bottom when they are few; the browser agent's chip and the companion's
// working bubble under them. It follows the newest message unless the user scrolled away (the
// transcript's `scroll` part decides when), and shows a thin scroll affordance and a
// jump-to-latest button.
Item {
    id: root

    required property DesktopChatTranscriptModel transcript
    // The thinking dots of the working bubble; may be none.
    property Component thinkingDots: null
    // The browser agent's session: its run chip under the messages, and the research notes it
    // opens; may be none.
    property BrowserAgentSession browserAgent: null
    // Who speaks in the other side's bubbles: the chat's title.
    property string otherSideName: ""

    readonly property DesktopChatTranscriptScroll scroll: root.transcript.scroll
    readonly property color bubbleInk: Qt.rgba(PlumoraChrome.chatBubbleInk.r, PlumoraChrome.chatBubbleInk.g,
                                               PlumoraChrome.chatBubbleInk.b, 0.96)

    width: root.transcript.layoutWidth
    height: root.transcript.layoutHeight

    function scrollToBottom(animated) {
        column.forceLayout();
        const bottom = Math.max(0, flick.contentHeight - flick.height);
        scrollAnimation.stop();
        if (animated) {
            scrollAnimation.to = bottom;
            scrollAnimation.start();
        } else {
            flick.contentY = bottom;
        }
    }

    function reportGeometry() {
        root.scroll.updateGeometry(flick.contentY, flick.contentHeight, flick.height);
    }

    Connections {
        target: root.scroll
        function onScrollToBottomRequested(animated) {
            root.scrollToBottom(animated);
            // The rows take their height when laid out; pin again once they have.
            // Qt 6.4's lint takes Qt.callLater, a method, for a property of unknown kind.
            Qt.callLater(() => { // qmllint disable type
                if (!root.scroll.isUserScrolling && (animated || root.scroll.isNearBottom))
                    root.scrollToBottom(false);
            });
        }
    }

    Component.onCompleted: root.scroll.viewAppeared()
    Component.onDestruction: root.scroll.viewDisappeared()

    Flickable {
        id: flick
        objectName: "desktopChatScroll"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: Math.max(column.implicitHeight + 8, height)
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick

        onContentYChanged: root.reportGeometry()
        onContentHeightChanged: root.reportGeometry()
        onHeightChanged: root.reportGeometry()
        onMovingChanged: root.scroll.setScrollPhaseActive(flick.moving)

        NumberAnimation {
            id: scrollAnimation
            target: flick
            property: "contentY"
            duration: 220
            easing.type: Easing.OutQuad
        }

        Column {
            id: column
            objectName: "desktopChatColumn"
            x: 10
            // A short conversation sits at the bottom.
            y: flick.contentHeight - 8 - implicitHeight
            width: root.transcript.rowWidth
            spacing: 8

            Repeater {
                objectName: "desktopChatRows"
                model: root.transcript

                DesktopChatMessageRow {
                    width: column.width
                    bubbleInk: root.bubbleInk
                    showsTimestamp: root.transcript.showsTimestamps
                    otherSideName: root.otherSideName
                    onReportClicked: row => {
                        if (root.browserAgent)
                            root.browserAgent.openReportFromNote(root.transcript.messageText(row));
                    }
                }
            }

            Item {
                objectName: "desktopChatBrowserRunChip"
                width: Math.max(80, column.width - 26)
                height: runChip.implicitHeight
                visible: root.browserAgent !== null && root.browserAgent.running
                onVisibleChanged: root.scroll.runChipShownChanged()

                DesktopBrowserRunChip {
                    id: runChip

                    onCancel: root.browserAgent.requestStop()
                }
            }

            Item {
                objectName: "desktopChatActivityIndicator"
                width: column.width
                height: indicator.height
                visible: root.transcript.showsActivityIndicator

                DesktopChatActivityIndicator {
                    id: indicator
                    label: root.transcript.activityIndicatorLabel
                    thinkingDots: root.thinkingDots
                    transformOrigin: Item.BottomLeft
                    scale: parent.visible ? 1 : 0.94
                    opacity: parent.visible ? 1 : 0
                    Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
                    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
                }
            }

            Item {
                objectName: "desktopChatBottomAnchor"
                width: 1
                height: 1
            }
        }
    }

    // The scroll affordance: a track and a thumb along the trailing edge.
    Item {
        objectName: "desktopChatScrollAffordance"
        visible: root.transcript.count > 0
        x: root.width - 13
        width: 10
        height: root.height
        enabled: false
        opacity: root.transcript.showsScrollAffordance ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.InOutQuad } }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 8
            width: 2
            height: Math.max(root.height - 16, 24)
            radius: 1
            color: Qt.rgba(PlumoraChrome.chatBubbleInk.r, PlumoraChrome.chatBubbleInk.g,
                           PlumoraChrome.chatBubbleInk.b, 0.18)
        }

        Rectangle {
            objectName: "desktopChatScrollThumb"
            anchors.horizontalCenter: parent.horizontalCenter
            y: root.scroll.affordanceThumbOffsetY
            width: 4
            height: root.scroll.affordanceThumbHeight
            radius: 2
            color: Qt.rgba(PlumoraChrome.chatBubbleInk.r, PlumoraChrome.chatBubbleInk.g,
                           PlumoraChrome.chatBubbleInk.b, 0.58)
        }
    }

    // Back to the newest message.
    Item {
        id: jumpButton
        objectName: "desktopChatJumpToLatest"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: 30
        height: 30
        readonly property bool shown: root.scroll.showsJumpToLatest
        visible: opacity > 0
        opacity: shown ? 1 : 0
        scale: shown ? 1 : 0.82
        transformOrigin: Item.Bottom
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
        Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }

        PlumoraIconButtonShell {
            accent: DesktopChatNookLook.accentC
            size: 30
            cornerRadius: 15

            PlumoraSymbol {
                anchors.centerIn: parent
                name: "arrow.down"
                pointSize: 12
                tint: PlumoraChrome.glassInkPrimary(false)
            }
        }

        MouseArea {
            objectName: "desktopChatJumpToLatestArea"
            anchors.fill: parent
            enabled: jumpButton.shown
            onClicked: root.scroll.jumpToLatest()
        }
    }
}
