import QtQuick
import Plumora.Account
import Plumora.DesignSystem

// A compact provider tile: the provider's mark alone, or progress while its sign-in waits on the
// browser. The mark grows a little under the pointer, even under reduced motion.
PlumoraSignInPressable {
    id: tile

    required property PlumoraSignInPageContext page
    // The provider's identifier ("discord", "x"), which is also its mark.
    required property string provider
    // Its name in help texts, and its hover identifier.
    required property string displayName

    readonly property var look: PlumoraSignInLook.providerButton(provider, displayName, page.profileAuth.pending,
                                                                  page.profileAuth.walletPending,
                                                                  page.profileAuth.pendingOAuthProviderID)

    isHovered: page.surfaceState.hoveredOAuthProvider === displayName
    reduceMotion: page.reduceMotion
    isEnabled: look.enabled
    helpText: look.helpText
    accessibleName: displayName
    implicitHeight: 56
    onHoverEntered: page.enterProviderHover(displayName)
    onHoverExited: page.leaveProviderHover(displayName)
    onActivated: page.oauthRequested(provider)

    PlumoraSelectablePanelBackground {
        anchors.fill: parent
        tint: tile.page.tileTint
        isActive: false
        isHovered: tile.isHovered
        cornerRadius: 16
    }

    PlumoraSignInProgress {
        objectName: "compactOAuthProgress"
        anchors.centerIn: parent
        visible: tile.look.showsProgress
        tint: tile.page.theme.primaryText
    }

    PlumoraOAuthProviderBadge {
        objectName: "compactOAuthMark"
        anchors.centerIn: parent
        visible: !tile.look.showsProgress
        provider: tile.provider
        frameSize: 40
        tint: tile.page.theme.primaryText
        scale: tile.isHovered ? 1.05 : 1
    }
}
