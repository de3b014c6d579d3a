import QtQuick
import Plumora.Account
import Plumora.DesignSystem

// Gives up a provider sign-in that waits on the browser and closes the e-mail form.
PlumoraSignInPressable {
    id: button
    objectName: "tryAnotherLoginMethodButton"

    required property PlumoraSignInPageContext page

    readonly property string hoverID: "auth-try-another-method"

    isHovered: page.surfaceState.hoveredControlID === hoverID
    reduceMotion: page.reduceMotion
    helpText: "Cancel this sign-in request and choose another method"
    accessibleName: label.text
    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 14
    onHoverEntered: page.surfaceState.enterControlHover(hoverID)
    onHoverExited: page.surfaceState.leaveControlHover(hoverID)
    onActivated: page.anotherMethodRequested()

    PlumoraSelectablePanelBackground {
        anchors.fill: parent
        tint: PlumoraChrome.accentA
        isActive: false
        isHovered: button.isHovered
        cornerRadius: 11
    }

    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: "try another login method"
        font: PlumoraTypography.micro
        color: button.page.theme.primaryText
    }
}
