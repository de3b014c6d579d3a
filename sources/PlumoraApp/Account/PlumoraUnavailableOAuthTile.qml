import QtQuick
import Plumora.Account
import Plumora.DesignSystem

// An inert tile for a provider that cannot be used yet: it lifts and brightens under the pointer
// and says so in its help, but a press does nothing.
PlumoraSignInPressable {
    id: tile

    required property PlumoraSignInPageContext page
    required property string title
    // The mark's raw value.
    required property string provider

    interactive: false
    isHovered: page.surfaceState.hoveredOAuthProvider === title
    reduceMotion: page.reduceMotion
    helpText: PlumoraSignInLook.unavailableHelpText(title)
    accessibleName: title
    implicitHeight: 54
    opacity: 0.76
    onHoverEntered: page.enterProviderHover(title)
    onHoverExited: page.leaveProviderHover(title)

    PlumoraSelectablePanelBackground {
        anchors.fill: parent
        tint: tile.page.tileTint
        isActive: false
        isHovered: tile.isHovered
        cornerRadius: 16
    }

    PlumoraOAuthProviderMark {
        objectName: "unavailableOAuthMark"
        anchors.centerIn: parent
        provider: tile.provider
        tint: tile.page.theme.withOpacity(tile.page.theme.secondaryText, tile.isHovered ? 0.84 : 0.56)
        opacity: tile.isHovered ? 0.84 : 0.64
        scale: tile.isHovered ? 1.02 : 1
    }
}
