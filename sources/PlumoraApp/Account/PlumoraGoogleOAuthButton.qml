import QtQuick
import Plumora.Account
import Plumora.DesignSystem

// The wide Google button: mark, title and subtitle, and an arrow that turns into progress while
// the Google sign-in waits on the browser.
PlumoraSignInPressable {
    id: button
    objectName: "googleOAuthButton"

    required property PlumoraSignInPageContext page

    readonly property var look: PlumoraSignInLook.providerButton("google", "Google", page.profileAuth.pending,
                                                                  page.profileAuth.walletPending,
                                                                  page.profileAuth.pendingOAuthProviderID)
    readonly property string hoverID: "Google"

    isHovered: page.surfaceState.hoveredOAuthProvider === hoverID
    reduceMotion: page.reduceMotion
    isEnabled: look.enabled
    helpText: look.helpText
    accessibleName: "Continue with Google"
    implicitHeight: Math.max(56, row.implicitHeight + 20)
    onHoverEntered: page.enterProviderHover(hoverID)
    onHoverExited: page.leaveProviderHover(hoverID)
    onActivated: page.oauthRequested("google")

    PlumoraSelectablePanelBackground {
        anchors.fill: parent
        tint: button.page.tileTint
        isActive: false
        isHovered: button.isHovered
        cornerRadius: 16
    }

    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        PlumoraOAuthProviderBadge {
            anchors.verticalCenter: parent.verticalCenter
            provider: "google"
            frameSize: 40
            tint: button.page.theme.primaryText
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 40 - 16 - 2 * row.spacing
            spacing: 2

            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: "Continue with Google"
                font: PlumoraTypography.bodyStrong
                color: button.page.theme.primaryText
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: "Create or sign in with your Google account"
                font: PlumoraTypography.micro
                color: button.page.theme.secondaryText
                opacity: 0.82
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }

        Item {
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter

            PlumoraSignInProgress {
                objectName: "googleOAuthProgress"
                anchors.centerIn: parent
                visible: button.look.showsProgress
                tint: button.page.theme.primaryText
            }
            PlumoraSymbol {
                objectName: "googleOAuthArrow"
                anchors.centerIn: parent
                visible: !button.look.showsProgress
                name: "arrow.up.right"
                pointSize: 12
                tint: button.page.theme.secondaryText
                opacity: 0.88
            }
        }
    }
}
