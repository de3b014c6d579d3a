pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Friends

// The friends tab's card: the header with the count and the add toggle, the developer row, the
// rescue and inbound banners, the add panel, the roster, the open direct chat and the community
// chat footer, in that order. Taller than the panel's room (an open chat with its emoji picker
// on a short screen), the card scrolls inside the page, and opening the picker brings it into
// view.
Item {
    id: friendsCard
    objectName: "friendsPage"

    required property PlumoraMenuSurface surface
    // The page's part (registered with the page).
    required property FriendsPageModel model

    readonly property GlassTheme theme: friendsCard.surface.theme
    readonly property MenuSurfaceState surfaceState: friendsCard.surface.surfaceState
    readonly property bool reduceMotion: friendsCard.surface.reduceMotion

    function faded(c: color, opacity: real): color {
        return Qt.rgba(c.r, c.g, c.b, c.a * opacity)
    }

    implicitWidth: 360
    implicitHeight: Math.min(scroller.contentHeight, friendsCard.surface.menu.lifecycle.tabContentRoom)

    // The part of the card kept in view while it shows: the card's height settles a moment after
    // it appeared (the layouts grow later), and a new message grows the chat above it.
    property Item partInView: null

    // Scrolls the least that shows all of `item`, a part of the card.
    function bringIntoView(item: Item) {
        friendsCard.partInView = item
        Qt.callLater(friendsCard.showPartInView) // qmllint disable type
    }

    function showPartInView() {
        const part = friendsCard.partInView
        if (part === null || !part.visible) {
            friendsCard.partInView = null
            return
        }
        const top = part.mapToItem(column, 0, 0).y + column.y
        scroller.contentY = friendsCard.model.scrollOffsetShowing(scroller.contentY, scroller.height,
                                                                  scroller.contentHeight, top, top + part.height)
    }

    PlumoraRoutePanelBackground {
        anchors.fill: parent
    }

    Flickable {
        id: scroller
        objectName: "friendsScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        onContentHeightChanged: friendsCard.showPartInView()
        onHeightChanged: friendsCard.showPartInView()

        ColumnLayout {
            id: column
            x: 18
            y: 16
            width: friendsCard.width - 36
            spacing: 12

            RowLayout {
                objectName: "friendsHeader"
                Layout.fillWidth: true
                spacing: 8

                PlumoraMenuSectionEyebrow {
                    title: qsTr("Friends")
                    theme: friendsCard.theme
                }

                Rectangle {
                    implicitWidth: countText.implicitWidth + 12
                    implicitHeight: countText.implicitHeight + 4
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.14)

                    Text {
                        id: countText
                        objectName: "friendsCountPill"
                        anchors.centerIn: parent
                        text: friendsCard.model.friendCountText
                        textFormat: Text.PlainText
                        font: PlumoraTypography.micro
                        color: PlumoraChrome.accentA
                    }
                }

                Item {
                    Layout.fillWidth: true
                }

                Item {
                    objectName: "friendsAddToggle"
                    implicitWidth: toggleRow.implicitWidth + 20
                    implicitHeight: toggleRow.implicitHeight + 10

                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: Qt.rgba(1, 1, 1, 0.14)
                        border.width: 1.2
                        border.color: Qt.rgba(1, 1, 1, 0.5)
                    }

                    Row {
                        id: toggleRow
                        anchors.centerIn: parent
                        spacing: 4

                        PlumoraSymbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: friendsCard.model.addPanel.presented ? "xmark" : "person.badge.plus"
                            tint: PlumoraChrome.accentA
                            pointSize: 11
                        }

                        Text {
                            text: friendsCard.model.addPanel.presented ? qsTr("Cancel") : qsTr("Add")
                            textFormat: Text.PlainText
                            font: PlumoraTypography.micro
                            color: PlumoraChrome.accentA
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: friendsCard.model.addPanel.toggle()
                    }
                    PlumoraFocusTarget {
                        name: friendsCard.model.addPanel.presented ? qsTr("Cancel") : qsTr("Add")
                        ringRadius: height / 2
                        onActivated: friendsCard.model.addPanel.toggle()
                    }
                }
            }

            ColumnLayout {
                objectName: "friendsDevRows"
                visible: friendsCard.model.devRowsShown
                Layout.fillWidth: true
                spacing: 8

                RowLayout {
                    objectName: "friends.devInjectFriend"
                    Layout.fillWidth: true
                    spacing: 8

                    FriendsInlineActionButton {
                        objectName: "friendsAddTestFriend"
                        title: qsTr("+ Add test friend")
                        tint: PlumoraChrome.accentA
                        isPrimary: true
                        onActivated: friendsCard.model.addTestFriend()
                    }

                    Text {
                        Layout.fillWidth: true
                        text: qsTr("DEV · online, no backend — for gift / emoji / text quests")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: PlumoraTypography.micro
                        color: friendsCard.theme.secondaryText
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Text {
                        text: qsTr("Receive from")
                        textFormat: Text.PlainText
                        font: PlumoraTypography.micro
                        color: friendsCard.theme.secondaryText
                    }

                    ComboBox {
                        id: senderPicker
                        objectName: "friends.devSenderCompanion"
                        Layout.preferredWidth: 180
                        implicitHeight: 30
                        model: friendsCard.model.devReceive.senderNames
                        currentIndex: friendsCard.model.devReceive.senderIndex
                        font: PlumoraTypography.caption
                        leftPadding: 0
                        rightPadding: 0
                        Accessible.name: qsTr("DEV: companion that delivers staged gifts and emoji")
                        onActivated: index => friendsCard.model.devReceive.chooseSender(index)

                        contentItem: Text {
                            leftPadding: 10
                            rightPadding: senderPicker.indicator ? senderPicker.indicator.width : 8
                            verticalAlignment: Text.AlignVCenter
                            textFormat: Text.PlainText
                            text: senderPicker.displayText
                            font: senderPicker.font
                            color: friendsCard.theme.primaryText
                            elide: Text.ElideRight
                        }
                        background: PlumoraGlassInputFieldBackground {
                            tint: PlumoraChrome.accentB
                            cornerRadius: 10
                            isFocused: false
                        }
                    }

                    Item {
                        Layout.fillWidth: true
                    }
                }
            }

            FriendsBanner {
                objectName: "friends.rescue.banner"
                visible: friendsCard.model.rescueShown
                Layout.fillWidth: true
                symbol: "heart.slash.fill"
                symbolTint: PlumoraChrome.destructiveTint
                fill: friendsCard.faded(PlumoraChrome.destructiveTint, 0.10)
                rim: friendsCard.faded(PlumoraChrome.destructiveTint, 0.30)
                badgeFill: friendsCard.faded(PlumoraChrome.destructiveTint, 0.18)
                badgeRim: friendsCard.faded(PlumoraChrome.destructiveTint, 0.40)
                badgeRimWidth: 0.8
                title: friendsCard.model.rescueTitle
                body: qsTr("Care is critical. Your friends have been notified — a gift can rescue them.")
                accessibleLabel: friendsCard.model.rescueAccessibilityLabel
                theme: friendsCard.theme
                reduceMotion: friendsCard.reduceMotion
            }

            FriendsBanner {
                objectName: "friends.inbound.banner"
                visible: friendsCard.model.inboundBanner !== ""
                Layout.fillWidth: true
                symbol: "envelope.badge.fill"
                symbolTint: PlumoraChrome.accentA
                fill: Qt.rgba(1, 1, 1, 0.12)
                rim: Qt.rgba(1, 1, 1, 0.25)
                badgeFill: Qt.rgba(1, 1, 1, 0.14)
                badgeRim: Qt.rgba(1, 1, 1, 0.5)
                badgeRimWidth: 0.9
                title: friendsCard.model.inboundBanner
                titleLines: 3
                accessibleLabel: qsTr("Friend request notification. ") + friendsCard.model.inboundBanner
                theme: friendsCard.theme
                dismissible: true
                reduceMotion: friendsCard.reduceMotion
                onDismissed: friendsCard.model.dismissInboundBanner()
            }

            FriendsAddPanel {
                visible: friendsCard.model.addPanel.presented
                Layout.fillWidth: true
                model: friendsCard.model.addPanel
                theme: friendsCard.theme
                surfaceState: friendsCard.surfaceState
                reduceMotion: friendsCard.reduceMotion
            }

            Item {
                objectName: "friendsRoster"
                Layout.fillWidth: true
                Layout.preferredHeight: 250

                PlumoraEmptyStatePlaceholder {
                    objectName: "friendsEmptyState"
                    visible: friendsCard.model.roster.count === 0
                    width: parent.width
                    systemImage: "person.2"
                    title: qsTr("No friends yet")
                    subtitle: qsTr("Tap Add to find your people.")
                    glassTheme: friendsCard.theme
                }

                // Only the rows in view and a little beyond are made, so a roster of hundreds
                // opens as fast as a short one.
                ListView {
                    id: rosterList
                    objectName: "friendsRosterList"
                    anchors.fill: parent
                    anchors.rightMargin: 2
                    clip: true
                    spacing: 6
                    boundsBehavior: Flickable.DragOverBounds
                    model: friendsCard.model.roster

                    delegate: FriendsRosterRow {
                        page: friendsCard.model
                        theme: friendsCard.theme
                        width: ListView.view.width
                    }

                    HoverHandler {
                        onHoveredChanged: rosterThumb.scrollState.hovering = hovered
                    }
                }

                TrackedScrollThumb {
                    id: rosterThumb
                    flickable: rosterList
                }
            }

            Rectangle {
                objectName: "friendsDirectChatDivider"
                visible: friendsCard.model.directChat.shown
                Layout.fillWidth: true
                implicitHeight: 1
                color: Qt.rgba(1, 1, 1, 0.15)
            }

            FriendsDirectChatCard {
                visible: friendsCard.model.directChat.shown
                onWantsInView: part => friendsCard.bringIntoView(part)
                Layout.fillWidth: true
                model: friendsCard.model.directChat
                page: friendsCard.model
                theme: friendsCard.theme
                surfaceState: friendsCard.surfaceState
                reduceMotion: friendsCard.reduceMotion
            }

            Rectangle {
                objectName: "friendsFooterDivider"
                visible: friendsCard.model.footer.footerShown
                Layout.fillWidth: true
                implicitHeight: 1
                color: Qt.rgba(1, 1, 1, 0.15)
            }

            RowLayout {
                objectName: "friendsFooterTiles"
                visible: friendsCard.model.footer.footerShown
                Layout.fillWidth: true
                spacing: 8

                PlumoraActionTile {
                    objectName: "friendsGlobalChatTile"
                    visible: friendsCard.model.footer.globalChatShown
                    Layout.fillWidth: true
                    icon: "bubble.left.and.bubble.right"
                    label: qsTr("Global Chat")
                    caption: qsTr("Join the room")
                    dark: friendsCard.theme.dark
                    onActivated: friendsCard.model.footer.openCommunityChat("general")
                }

                PlumoraActionTile {
                    objectName: "friendsSupportTile"
                    visible: friendsCard.model.footer.supportShown
                    Layout.fillWidth: true
                    icon: "questionmark.circle"
                    label: qsTr("Support")
                    caption: qsTr("Get help")
                    dark: friendsCard.theme.dark
                    onActivated: friendsCard.model.footer.openCommunityChat("support")
                }
            }
        }
    }
}
