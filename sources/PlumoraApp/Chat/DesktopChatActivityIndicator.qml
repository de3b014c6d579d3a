import QtQuick
import Plumora.Chat
import Plumora.DesignSystem

// The companion's working bubble at the bottom of the transcript: an optional label and the
// thinking dots, drawn as a companion bubble.
Item {
    id: root

    // Empty shows the dots only.
    property string label: ""
    // The thinking dots (their ink is given); none until the chat turn provides them.
    property Component thinkingDots: null

    implicitWidth: row.implicitWidth + 26
    implicitHeight: Math.max(row.implicitHeight, 6) + 18

    PlumoraChatBubbleBackground {
        anchors.fill: parent
        tint: PlumoraChrome.chatBubbleCompanionTint
        isCurrentUser: false
        cornerRadius: 16
        fillOpacity: 1.0
        tintOpacity: 0.28
        resolvedBorderOpacity: 0.62
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        Text {
            objectName: "activityIndicatorLabel"
            visible: root.label.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            font: DesktopChatNookLook.bubbleFont()
            color: Qt.rgba(PlumoraChrome.chatBubbleInk.r, PlumoraChrome.chatBubbleInk.g,
                           PlumoraChrome.chatBubbleInk.b, 0.96)
        }

        Loader {
            objectName: "activityIndicatorDots"
            anchors.verticalCenter: parent.verticalCenter
            active: root.thinkingDots !== null
            visible: active
            sourceComponent: root.thinkingDots
        }
    }
}
