pragma ComponentBehavior: Bound

import QtQuick
import Plumora.Account
import Plumora.DesignSystem

// One author's run of messages: the avatar, a header (name and time, or time and "You") and the
// bubbles; the user's own run sits on the right.
Item {
    id: row

    // A cluster map of the page model.
    required property var cluster
    required property GlassTheme theme

    readonly property bool own: cluster.isCurrentUser
    readonly property real columnWidth: Math.min(264, row.width - avatar.width - 10 - 44)

    objectName: "communityChatCluster-" + cluster.id
    implicitHeight: Math.max(avatar.height, column.implicitHeight)

    PlumoraProfileAvatarView {
        id: avatar
        objectName: "communityChatClusterAvatar"
        face: row.cluster.face
        size: 28
        anchors.bottom: parent.bottom
        x: row.own ? row.width - width : 0
    }

    Column {
        id: column
        width: row.columnWidth
        x: row.own ? avatar.x - 10 - width : avatar.width + 10
        spacing: 6

        Row {
            objectName: "communityChatClusterHeader"
            anchors.right: row.own ? parent.right : undefined
            spacing: 6
            layoutDirection: Qt.LeftToRight

            Text {
                objectName: "communityChatClusterHeaderFirst"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: row.own ? row.cluster.time : row.cluster.authorName
                font: row.own ? PlumoraTypography.micro : PlumoraTypography.meta
                color: row.own ? row.theme.secondaryText : row.theme.primaryText
            }

            Text {
                objectName: "communityChatClusterHeaderSecond"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: row.own ? qsTr("You") : row.cluster.time
                font: row.own ? PlumoraTypography.meta : PlumoraTypography.micro
                color: row.own ? row.theme.primaryText : row.theme.secondaryText
            }
        }

        Repeater {
            model: row.cluster.messages

            Item {
                id: bubble
                required property var modelData

                objectName: "communityChatBubble"
                anchors.right: row.own ? column.right : undefined
                width: Math.min(column.width, body.implicitWidth + 24)
                height: body.height + 20

                PlumoraChatBubbleBackground {
                    anchors.fill: parent
                    tint: PlumoraChrome.accentC
                    isCurrentUser: row.own
                    cornerRadius: 16
                }

                // Shown as stored: neither trimmed nor read as markup.
                Text {
                    id: body
                    objectName: "communityChatBubbleText"
                    x: 12
                    y: 10
                    width: bubble.width - 24
                    textFormat: Text.PlainText
                    text: bubble.modelData.body
                    wrapMode: Text.Wrap
                    font: PlumoraTypography.body
                    color: row.own ? row.theme.activeText : row.theme.primaryText
                }
            }
        }
    }
}
