import QtQuick
import Plumora.Account
import Plumora.DesignSystem

// The e-mail tile: opens the page's e-mail form and puts the caret in its first field; it looks
// selected while the form is open.
PlumoraSignInPressable {
    id: tile
    objectName: "emailAuthOptionButton"

    required property PlumoraSignInPageContext page

    readonly property var look: PlumoraSignInLook.emailOptionButton(page.profileAuth.pending,
                                                                     page.profileAuth.walletPending)
    readonly property string hoverID: "Email"

    isHovered: page.surfaceState.hoveredOAuthProvider === hoverID
    reduceMotion: page.reduceMotion
    isEnabled: look.enabled
    helpText: look.helpText
    accessibleName: "Email"
    implicitHeight: 56
    onHoverEntered: page.enterProviderHover(hoverID)
    onHoverExited: page.leaveProviderHover(hoverID)
    onActivated: page.emailFormRequested()

    PlumoraSelectablePanelBackground {
        objectName: "emailAuthOptionBackground"
        anchors.fill: parent
        tint: tile.page.tileTint
        isActive: tile.page.surfaceState.emailAuthExpanded
        isHovered: tile.isHovered
        cornerRadius: 16
    }

    PlumoraOAuthProviderBadge {
        anchors.centerIn: parent
        provider: "email"
        frameSize: 40
        tint: tile.page.theme.primaryText
        scale: tile.isHovered ? 1.05 : 1
    }
}
