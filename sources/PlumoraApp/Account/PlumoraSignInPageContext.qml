import QtQuick
import Plumora.Account
import Plumora.DesignSystem
import Plumora.Menu

// What the sign-in page's controls read from the page, and the requests they make of it. The page
// hands one to each control: a control cannot name the page's own type, which is made of them.
QtObject {
    id: context

    required property ProfileAuthController profileAuth
    required property MenuSurfaceState surfaceState
    required property GlassTheme theme
    required property color tileTint
    required property bool reduceMotion
    required property bool isAuthenticated
    // A text field of the page holds the keyboard (Return then belongs to it).
    required property bool fieldHasFocus
    required property bool web3AuthEnabled
    required property url web3LinkURL
    // The providers the backend offers ("google", "discord", "x"); the others are inert tiles.
    required property list<string> offeredOAuthProviders

    signal submitRequested()
    signal modeRequested(string mode)
    signal oauthRequested(string provider)
    signal web3Requested()
    signal anotherMethodRequested()
    signal emailFormRequested()
    // Return in the form field of that name.
    signal fieldSubmitted(string fieldName)

    function enterProviderHover(controlID: string) {
        PlumoraSignInLook.enterProviderHover(context.surfaceState, controlID)
    }
    function leaveProviderHover(controlID: string) {
        PlumoraSignInLook.leaveProviderHover(context.surfaceState, controlID)
    }
}
