import QtQuick
import Plumora.Account
import Plumora.DesignSystem

// The wide wallet button, always in the accent-filled look: a wallet disc, title and subtitle,
// and an arrow that turns into progress while the wallet sign-in waits.
PlumoraSignInPressable {
    id: button
    objectName: "web3OAuthButton"

    required property PlumoraSignInPageContext page

    readonly property var look: PlumoraSignInLook.walletButton(page.profileAuth.pending,
                                                                page.profileAuth.walletPending,
                                                                page.profileAuth.pendingOAuthProviderID)
    readonly property string hoverID: "Web3"

    isHovered: page.surfaceState.hoveredOAuthProvider === hoverID
    reduceMotion: page.reduceMotion
    isEnabled: look.enabled
    accessibleName: "Continue with Web3"
    implicitHeight: Math.max(56, row.implicitHeight + 20)
    onHoverEntered: page.enterProviderHover(hoverID)
    onHoverExited: page.leaveProviderHover(hoverID)
    onActivated: page.web3Requested()

    PlumoraSelectablePanelBackground {
        anchors.fill: parent
        tint: PlumoraChrome.accentB
        isActive: true
        isHovered: button.isHovered
        cornerRadius: 18
    }

    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Item {
            width: 42
            height: 42
            anchors.verticalCenter: parent.verticalCenter

            // A vertical gradient on a disc turned 45 degrees runs from the top-leading to the
            // bottom-trailing corner.
            Rectangle {
                anchors.fill: parent
                radius: 21
                rotation: -45
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: button.page.theme.withOpacity(PlumoraChrome.accentB, button.isHovered ? 0.9 : 0.8)
                    }
                    GradientStop {
                        position: 1
                        color: button.page.theme.withOpacity(PlumoraChrome.accentA, button.isHovered ? 0.84 : 0.72)
                    }
                }
            }

            PlumoraSymbol {
                anchors.centerIn: parent
                name: "wallet.pass.fill"
                pointSize: 17
                tint: "white"
                opacity: 0.97
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 42 - 16 - 2 * row.spacing
            spacing: 2

            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: "Continue with Web3"
                font: PlumoraTypography.bodyStrong
                color: button.page.theme.activeText
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: "Use your wallet to sign in or create a Fablewisp account"
                font: PlumoraTypography.micro
                color: button.page.theme.activeText
                opacity: 0.8
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        Item {
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter

            PlumoraSignInProgress {
                objectName: "web3OAuthProgress"
                anchors.centerIn: parent
                visible: button.look.showsProgress
                tint: button.page.theme.activeText
            }
            PlumoraSymbol {
                anchors.centerIn: parent
                visible: !button.look.showsProgress
                name: "arrow.up.right"
                pointSize: 12
                tint: button.page.theme.activeText
                opacity: 0.88
            }
        }
    }
}
