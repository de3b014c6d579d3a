import QtQuick
import Plumora.Account
import Plumora.DesignSystem

// The sign-in status line, and the way out while a provider sign-in waits on the browser.
Column {
    id: block
    objectName: "profileAuthStatusMessage"

    required property PlumoraSignInPageContext page
    required property string message

    spacing: 8

    Text {
        objectName: "profileAuthStatusText"
        width: block.width
        textFormat: Text.PlainText
        text: block.message
        font: PlumoraTypography.micro
        color: block.page.theme.secondaryText
        wrapMode: Text.Wrap
    }

    PlumoraSignInTryAnotherButton {
        visible: PlumoraSignInLook.showsTryAnotherMethod(block.page.isAuthenticated, block.page.profileAuth.pending,
                                                         block.page.profileAuth.pendingOAuthProviderID)
        page: block.page
    }
}
