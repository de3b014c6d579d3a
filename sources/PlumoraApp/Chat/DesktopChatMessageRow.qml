import QtQuick
import Plumora.Chat
import Plumora.DesignSystem

// One row of the desktop chat transcript: the user's bubbles on the trailing side, the other
// side's on the leading side, status lines centred, tool notes as small centred notes. A
// browser report shows its first line after an envelope and opens the report on click.
Item {
    id: root

    required property int index
    required property string roleName
    required property string displayText
    required property bool isBrowserReport
    required property real bubbleWidth
    required property real textWidth
    required property string timestampText
    required property real restingOpacity
    property color bubbleInk: PlumoraChrome.chatBubbleInk
    property bool showsTimestamp: false
    // Who speaks in the other side's bubbles, for a screen reader.
    property string otherSideName: ""

    signal reportClicked(int row)

    readonly property bool isUser: root.roleName === "user"
    readonly property bool isToolNote: root.roleName === "toolNote"

    objectName: "desktopChatRow"
    height: root.isToolNote ? note.height : bubble.height
    opacity: root.restingOpacity

    // Read as one text with who said it; its texts below are not read again.
    Accessible.role: Accessible.StaticText
    Accessible.name: root.displayText
    Accessible.description: root.isUser ? qsTr("You") : root.roleName === "companion" ? root.otherSideName : ""

    // A tool note: centred, small and faint.
    Item {
        id: note
        visible: root.isToolNote
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(noteText.implicitWidth, root.width - 40 - 20) + 20
        height: noteText.height + 10

        PlumoraChatBubbleBackground {
            anchors.fill: parent
            tint: PlumoraChrome.chatBubbleCompanionTint
            isCurrentUser: false
            cornerRadius: 10
            fillOpacity: 0.1
            tintOpacity: 0.05
            resolvedBorderOpacity: 0.14
        }

        Text {
            id: noteText
            objectName: "desktopChatToolNoteText"
            x: 10
            y: 5
            width: parent.width - 20
            text: root.isToolNote ? root.displayText : ""
            Accessible.ignored: true
            textFormat: Text.PlainText
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            font: PlumoraTypography.micro
            color: PlumoraChrome.glassInkTertiary(false)
        }
    }

    // A message bubble, 9 points in from the row's edges.
    Item {
        id: bubble
        objectName: "desktopChatBubble"
        visible: !root.isToolNote
        width: root.bubbleWidth
        height: bubbleColumn.height
        x: root.isUser ? root.width - 9 - width : (root.roleName === "status" ? (root.width - width) / 2 : 9)

        Column {
            id: bubbleColumn
            width: parent.width
            spacing: 4

            Item {
                width: parent.width
                height: bubbleText.height + 18

                PlumoraChatBubbleBackground {
                    anchors.fill: parent
                    tint: root.isUser ? DesktopChatNookLook.accentC : PlumoraChrome.chatBubbleCompanionTint
                    isCurrentUser: root.isUser
                    cornerRadius: 16
                    fillOpacity: 1.0
                    tintOpacity: root.isUser ? 0.44 : 0.28
                    resolvedBorderOpacity: root.isUser ? 0.7 : 0.62
                }

                Row {
                    x: 13
                    y: 9
                    spacing: 0

                    PlumoraSymbol {
                        visible: root.isBrowserReport
                        name: "envelope.fill"
                        pointSize: 13
                        tint: root.bubbleInk
                    }

                    Text {
                        id: bubbleText
                        objectName: "desktopChatBubbleText"
                        width: root.isBrowserReport ? root.textWidth - 13 : root.textWidth
                        text: root.isBrowserReport ? " " + root.displayText : root.displayText
                        Accessible.ignored: true
                        textFormat: Text.PlainText
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        horizontalAlignment: root.isUser ? Text.AlignRight : Text.AlignLeft
                        font: DesktopChatNookLook.bubbleFont()
                        lineHeightMode: Text.FixedHeight
                        lineHeight: DesktopChatNookLook.bubbleLineHeight()
                        color: root.bubbleInk
                    }
                }
            }

            Text {
                objectName: "desktopChatBubbleTime"
                visible: root.showsTimestamp && root.timestampText.length > 0
                width: parent.width
                horizontalAlignment: root.isUser ? Text.AlignRight : Text.AlignLeft
                text: root.timestampText
                Accessible.ignored: true
                textFormat: Text.PlainText
                font: PlumoraTypography.micro
                color: Qt.rgba(0.16, 0.18, 0.26, 0.7)
            }
        }

        MouseArea {
            anchors.fill: parent
            enabled: root.isBrowserReport
            visible: enabled
            acceptedButtons: Qt.LeftButton
            onClicked: root.reportClicked(root.index)
        }
    }
}
