pragma ComponentBehavior: Bound

import QtQuick
import Plumora.Desktop.Stage
import Plumora.DesignSystem

// The previous line and the current one under the notch, older first: the earlier one dimmer and
// a little smaller, and with two lines each leaning towards its shoulder.
Column {
    id: root

    // Entries as maps with "text", "shoulder" ("left" or "right") and "isArchived".
    property var messages: []
    property real maximumBubbleWidth: 188
    property GlassTheme glassTheme: null

    spacing: 7
    enabled: false

    // Room for the notch.
    Item { width: 1; height: 46 }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 7

        Repeater {
            model: root.messages

            PlumoraGlassThoughtBubbleContainer {
                id: bubble

                required property var modelData
                readonly property var look: NotchLook.captionEntryLook(bubble.modelData.isArchived,
                                                                       bubble.modelData.shoulder,
                                                                       root.messages.length)

                objectName: "notchConversationCaption"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.horizontalCenterOffset: bubble.look.xOffset
                width: NotchLook.captionWidth(bubble.modelData.text, root.maximumBubbleWidth)
                cornerRadius: 18
                alignment: "center"
                tint: PlumoraChrome.accentB
                emphasis: bubble.look.emphasis
                headAnchorX: 0.5 * width
                trailPlacement: "none"
                horizontalPadding: 16
                topPadding: 11
                bottomPadding: 11
                theme: root.glassTheme
                opacity: bubble.look.opacity
                scale: bubble.look.scale

                NotchCaptionText {
                    text: bubble.modelData.text
                }
            }
        }
    }
}
