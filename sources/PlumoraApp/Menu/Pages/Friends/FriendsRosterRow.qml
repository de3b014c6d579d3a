pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu.Pages.Friends

// One friend or request on the roster: the avatar, the name with its pending badge or streak
// pill, the status line, and the actions that fit the row.
Item {
    id: row

    required property FriendsPageModel page
    required property GlassTheme theme
    required property string friendID
    required property string displayName
    required property bool pending
    required property bool online
    required property string statusKind
    required property bool showsAccept
    required property string withdrawTitle
    required property int giftStreak
    required property string streakTier
    required property int unreadCount
    required property string unreadBadgeText
    required property real unreadBadgePadding
    required property string unreadAccessibilityValue
    required property string avatarLetter
    required property bool devReceiveShown

    // Read again at every tick of the page's second hand and when a gift send starts or ends.
    readonly property friendGiftTile tile: row.page.giftTile(row.friendID, row.page.ticker.now, row.page.giftRevision)

    function faded(c: color, opacity: real): color {
        return Qt.rgba(c.r, c.g, c.b, c.a * opacity)
    }
    function streakTint(): color {
        switch (row.streakTier) {
        case "warm": return PlumoraChrome.warmTint
        case "active": return PlumoraChrome.activeStatusTint
        default: return row.theme.secondaryText
        }
    }

    objectName: "friends.row." + row.friendID
    implicitHeight: content.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, row.pending ? 0.04 : 0.08)
        border.width: 0.5
        border.color: row.pending ? row.faded(PlumoraChrome.brandBlue, 0.12) : Qt.rgba(1, 1, 1, 0.15)
    }

    RowLayout {
        id: content
        x: 12
        y: 8
        width: parent.width - 24
        spacing: 10

        FriendAvatar {
            letter: row.avatarLetter
            pending: row.pending
            size: 32
            theme: row.theme
        }

        ColumnLayout {
            // As wide as the name and its badge, narrower (cut at the end) when the row is short.
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            Layout.minimumWidth: 40
            spacing: 2

            RowLayout {
                spacing: 6
                Layout.fillWidth: true

                Text {
                    objectName: "friendsRowName"
                    Layout.fillWidth: true
                    // Whole pixels: the layout rounds, and a width cut below the name's own
                    // (36.125 to 36) would elide a name that fits.
                    Layout.preferredWidth: Math.ceil(implicitWidth)
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    text: row.displayName
                    textFormat: Text.PlainText
                    font: PlumoraTypography.label
                    color: row.pending ? PlumoraChrome.glassInkTertiary(row.theme.dark) : row.theme.primaryText
                    // A name too long for the row shrinks to 85 % of its size before it is cut.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.ceil(0.85 * PlumoraTypography.label.pixelSize)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                Rectangle {
                    objectName: "friendsPendingBadge"
                    visible: row.pending
                    implicitWidth: pendingRow.implicitWidth + 12
                    implicitHeight: pendingRow.implicitHeight + 4
                    radius: height / 2
                    color: row.faded(PlumoraChrome.brandBlue, 0.08)

                    Row {
                        id: pendingRow
                        anchors.centerIn: parent
                        spacing: 3

                        PlumoraSymbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "clock"
                            tint: row.faded(PlumoraChrome.brandBlue, 0.8)
                            pointSize: 8
                        }

                        Text {
                            text: qsTr("Pending")
                            textFormat: Text.PlainText
                            font: PlumoraTypography.micro
                            color: row.faded(PlumoraChrome.brandBlue, 0.8)
                        }
                    }
                }

                Rectangle {
                    objectName: "friendsStreakPill"
                    visible: row.streakTier !== "none"
                    implicitWidth: streakRow.implicitWidth + 10
                    implicitHeight: streakRow.implicitHeight + 2
                    radius: height / 2
                    color: row.streakTier === "warm" ? row.faded(PlumoraChrome.warmTint, 0.12)
                         : row.streakTier === "active" ? row.faded(PlumoraChrome.activeStatusTint, 0.10)
                         : Qt.rgba(1, 1, 1, 0.08)

                    Row {
                        id: streakRow
                        anchors.centerIn: parent
                        spacing: 2

                        Text {
                            text: qsTr("🔥")
                            textFormat: Text.PlainText
                            font.pointSize: 9
                            color: row.streakTint()
                        }

                        Text {
                            objectName: "friendsStreakCount"
                            text: Number(row.giftStreak).toLocaleString(Qt.locale(), "f", 0)
                            textFormat: Text.PlainText
                            font: PlumoraTypography.micro
                            color: row.streakTint()
                        }
                    }
                }
            }

            Row {
                objectName: "friendsStatusLine"
                spacing: 4

                PlumoraSymbol {
                    visible: row.statusKind !== "presence"
                    anchors.verticalCenter: parent.verticalCenter
                    name: row.statusKind === "requestSent" ? "paperplane" : "tray.and.arrow.down.fill"
                    tint: row.statusKind === "requestSent" ? row.theme.secondaryText
                                                           : row.faded(PlumoraChrome.accentA, 0.88)
                    pointSize: row.statusKind === "requestSent" ? 6 : 7
                }

                Rectangle {
                    objectName: "friendsPresenceDot"
                    visible: row.statusKind === "presence"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: row.online ? row.faded(PlumoraChrome.activeStatusTint, 0.92) : Qt.rgba(1, 1, 1, 0.25)
                }

                Text {
                    objectName: "friendsStatusText"
                    text: row.statusKind === "requestSent" ? qsTr("Request sent")
                        : row.statusKind === "wantsToBeFriends" ? qsTr("Wants to be friends")
                        : row.online ? qsTr("Online") : qsTr("Offline")
                    textFormat: Text.PlainText
                    font: PlumoraTypography.micro
                    color: row.theme.secondaryText
                }

                Text {
                    visible: row.statusKind === "presence" && row.tile.cooldownLabel !== ""
                    text: qsTr("•")
                    textFormat: Text.PlainText
                    font: PlumoraTypography.micro
                    color: row.faded(row.theme.secondaryText, 0.72)
                }

                Text {
                    objectName: "friendsGiftCountdown"
                    visible: row.statusKind === "presence" && row.tile.cooldownLabel !== ""
                    text: row.tile.cooldownLabel
                    textFormat: Text.PlainText
                    font: PlumoraTypography.micro
                    color: row.faded(row.theme.secondaryText, 0.92)
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }

        Row {
            objectName: "friendsRowActions"
            spacing: 6

            FriendsInlineActionButton {
                objectName: "friends.row." + row.friendID + ".accept"
                visible: row.pending && row.showsAccept
                title: qsTr("Accept")
                tint: PlumoraChrome.accentA
                isPrimary: true
                accessibleName: qsTr("Accept friend request from %1").arg(row.displayName)
                onActivated: row.page.acceptRequest(row.friendID)
            }

            FriendsInlineActionButton {
                objectName: "friends.row." + row.friendID + (row.showsAccept ? ".decline" : ".cancel")
                visible: row.pending
                title: row.withdrawTitle === "Decline" ? qsTr("Decline") : qsTr("Cancel")
                tint: row.theme.secondaryText
                accessibleName: row.showsAccept ? qsTr("Decline friend request from %1").arg(row.displayName)
                                                 : qsTr("Cancel friend request sent to %1").arg(row.displayName)
                onActivated: row.page.withdrawRequest(row.friendID)
            }

            FriendsIconActionButton {
                objectName: "friends.row." + row.friendID + ".message"
                visible: !row.pending
                symbol: "bubble.left"
                tint: row.theme.secondaryText
                fill: Qt.rgba(1, 1, 1, 0.15)
                stroke: Qt.rgba(1, 1, 1, 0.25)
                theme: row.theme
                accessibleName: "Message " + row.displayName
                accessibleDescription: row.unreadAccessibilityValue
                onActivated: row.page.openChat(row.friendID)

                Rectangle {
                    objectName: "friendsUnreadBadge"
                    visible: row.unreadCount > 0
                    x: parent.width - width / 2 + 3
                    y: -height / 2 - 3
                    width: Math.max(14, badgeText.implicitWidth + 2 * row.unreadBadgePadding)
                    height: 14
                    radius: 7
                    color: PlumoraChrome.accentA

                    Text {
                        id: badgeText
                        objectName: "friendsUnreadBadgeText"
                        anchors.centerIn: parent
                        text: row.unreadBadgeText
                        textFormat: Text.PlainText
                        font.pointSize: 8
                        font.bold: true
                        color: "white"
                    }
                }
            }

            Item {
                objectName: "friends.row." + row.friendID + ".gift"
                visible: !row.pending
                width: 28
                height: 28
                opacity: row.tile.enabled ? 1 : 0.72
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: Qt.rgba(1, 1, 1, row.tile.enabled ? 0.14 : 0.08)
                    border.width: 0.5
                    border.color: Qt.rgba(1, 1, 1, row.tile.enabled ? 0.5 : 0.15)
                }

                PlumoraSymbol {
                    anchors.centerIn: parent
                    name: "gift"
                    tint: row.tile.enabled ? PlumoraChrome.accentA : row.theme.secondaryText
                    pointSize: 12
                }

                Item {
                    objectName: "friendsGiftBadge"
                    x: parent.width / 2 + 10 - width / 2
                    y: parent.height / 2 - 10 - height / 2
                    width: 10
                    height: 10

                    BusyIndicator {
                        visible: row.tile.state === "inFlight"
                        running: visible
                        anchors.centerIn: parent
                        width: 12
                        height: 12
                    }

                    PlumoraSymbol {
                        visible: row.tile.state === "coolingDown"
                        anchors.centerIn: parent
                        name: "timer"
                        tint: PlumoraChrome.activeStatusTint
                        pointSize: 7
                    }

                    Rectangle {
                        visible: row.tile.state === "available"
                        anchors.centerIn: parent
                        width: 6
                        height: 6
                        radius: 3
                        color: PlumoraChrome.activeStatusTint
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    enabled: row.tile.enabled
                    cursorShape: Qt.PointingHandCursor
                    onClicked: row.page.sendGift(row.friendID)
                }
                PlumoraFocusTarget {
                    enabled: row.tile.enabled
                    name: row.tile.accessibilityLabel
                    description: row.tile.accessibilityValue
                    ringRadius: 8
                    onActivated: row.page.sendGift(row.friendID)
                }
            }

            FriendsIconActionButton {
                objectName: "friends.row." + row.friendID + ".devReceiveGift"
                visible: row.devReceiveShown
                symbol: "gift.fill"
                tint: PlumoraChrome.accentA
                fill: Qt.rgba(1, 1, 1, 0.14)
                stroke: Qt.rgba(1, 1, 1, 0.5)
                theme: row.theme
                accessibleName: "DEV: receive a gift from " + row.displayName
                onActivated: row.page.devReceive.devReceiveGiftFromFriend(row.friendID)
            }

            FriendsIconActionButton {
                objectName: "friends.row." + row.friendID + ".devReceiveEmoji"
                visible: row.devReceiveShown
                symbol: "face.smiling.inverse"
                tint: PlumoraChrome.accentB
                fill: Qt.rgba(1, 1, 1, 0.14)
                stroke: Qt.rgba(1, 1, 1, 0.5)
                theme: row.theme
                accessibleName: "DEV: receive an emoji from " + row.displayName
                onActivated: row.page.devReceive.devReceiveEmojiFromFriend(row.friendID)
            }
        }
    }
}
