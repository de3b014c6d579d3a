import QtQuick
import Plumora.Access
import Plumora.DesignSystem

// What a signed-in account sees in place of a locked tab: a blocked account is told it cannot
// use the application, any other one is asked to finish signing up. The tile opens the account.
Item {
    id: card
    objectName: "registrationLockCard"

    required property AccessModel access
    required property GlassTheme theme
    readonly property bool blocked: access.appAccessStateName === "blocked"

    implicitHeight: column.implicitHeight

    PlumoraRoutePanelBackground {
        anchors.fill: parent
    }

    Column {
        id: column
        width: parent.width
        padding: 18
        spacing: 10

        Row {
            spacing: 10
            width: column.width - 36

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                radius: 15
                color: Qt.rgba(PlumoraChrome.accentB.r, PlumoraChrome.accentB.g, PlumoraChrome.accentB.b, 0.18)

                PlumoraSymbol {
                    anchors.centerIn: parent
                    name: "lock.fill"
                    tint: PlumoraChrome.accentB
                    pointSize: 15
                }
            }
            Column {
                spacing: 2
                width: parent.width - 40

                Text {
                    objectName: "registrationLockCardTitle"
                    text: card.blocked ? "Fablewisp Unavailable" : "Unlock Fablewisp"
                    font: PlumoraTypography.sectionTitle
                    color: card.theme.primaryText
                }
                Text {
                    objectName: "registrationLockCardText"
                    width: parent.width
                    text: card.blocked
                          ? "This account can't use Fablewisp yet. You can sign out here if you need to switch accounts."
                          : "Sign in or create an account to unlock all companion features."
                    font: PlumoraTypography.caption
                    color: card.theme.secondaryText
                    wrapMode: Text.WordWrap
                }
            }
        }

        PlumoraActionTile {
            objectName: "registrationLockCardTile"
            width: column.width - 36
            icon: card.blocked ? "person.crop.circle.badge.exclamationmark" : "person.crop.circle.badge.plus"
            label: card.blocked ? "View Account" : "Open Profile"
            caption: card.blocked ? "Review the blocked account state or sign out." : "Sign in or create an account to unlock the route."
            dark: card.theme.dark
            onActivated: card.access.presentProfileEditorInSignInMode()
        }
    }
}
