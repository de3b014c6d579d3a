import QtQuick
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Friends

// The friends tab: the card's community chat footer, a divider and one tile per open room.
Item {
    id: page
    objectName: "friendsPage"

    required property PlumoraMenuSurface surface
    // The page's part (registered with the page).
    required property FriendsFooterModel model

    readonly property GlassTheme theme: page.surface.theme

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 32

    PlumoraRoutePanelBackground {
        anchors.fill: parent
    }

    ColumnLayout {
        id: column
        x: 18
        y: 16
        width: parent.width - 36
        spacing: 12

        Rectangle {
            objectName: "friendsFooterDivider"
            visible: page.model.footerShown
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.15)
        }

        RowLayout {
            objectName: "friendsFooterTiles"
            visible: page.model.footerShown
            Layout.fillWidth: true
            spacing: 8

            PlumoraActionTile {
                objectName: "friendsGlobalChatTile"
                visible: page.model.globalChatShown
                Layout.fillWidth: true
                icon: "bubble.left.and.bubble.right"
                label: qsTr("Global Chat")
                caption: qsTr("Join the room")
                dark: page.theme.dark
                onActivated: page.model.openCommunityChat("general")
            }

            PlumoraActionTile {
                objectName: "friendsSupportTile"
                visible: page.model.supportShown
                Layout.fillWidth: true
                icon: "questionmark.circle"
                label: qsTr("Support")
                caption: qsTr("Get help")
                dark: page.theme.dark
                onActivated: page.model.openCommunityChat("support")
            }
        }
    }
}
