import QtQuick
import Plumora.Account
import Plumora.Menu

// The sign-in page as a page of the menu panel: reads the panel's parts through the surface it is
// shown in and hands the page's requests to the account part it was registered with. It stands in
// for a locked tab: a signed-in account that is not let in sees the registration lock card instead.
Item {
    id: routePage
    objectName: "signInRoutePage"

    required property PlumoraMenuSurface surface

    // The account part (registerSignInPage hands it in with the page).
    required property AccountModel model
    readonly property bool ready: model !== null && model.profileAuth !== null
    readonly property bool isAuthenticated: surface.access ? surface.access.isAuthenticated : false

    implicitHeight: loader.page ? loader.page.implicitHeight + 8
                                : (lockCard.visible ? lockCard.implicitHeight : 0)

    PlumoraRegistrationLockCard {
        id: lockCard
        visible: routePage.isAuthenticated && routePage.surface.access !== null
        width: routePage.width
        access: routePage.surface.access
        theme: routePage.surface.theme
    }

    Loader {
        id: loader

        readonly property Item page: item as Item

        width: routePage.width
        active: routePage.ready && !routePage.isAuthenticated
        // Qt 6.4's Loader refuses bound components, and its lint takes outer ids only in bound ones.
        // qmllint disable unqualified
        sourceComponent: PlumoraSignInPage {
            width: loader.width
            profileAuth: routePage.model.profileAuth
            surfaceState: routePage.surface.surfaceState
            isAuthenticated: routePage.isAuthenticated
            glassDepth: routePage.surface.animatedGlassDepth
            reduceMotion: routePage.surface.reduceMotion
            reduceTransparency: routePage.surface.reduceTransparency
            web3AuthEnabled: routePage.model.web3AuthEnabled
            // Without the bridge address the wallet entry is the inert tile.
            web3LinkURL: routePage.model.web3LinkURL
            offeredOAuthProviders: routePage.model.signInProviders.offered
            onSubmitRequested: routePage.model.submitProfileAuthentication()
            onModeRequested: mode => routePage.model.setProfileAuthMode(mode)
            onOauthRequested: provider => routePage.model.startOAuthProfileAuthentication(provider)
            onWeb3Requested: routePage.model.startWeb3ProfileAuthentication()
            onAnotherMethodRequested: routePage.model.chooseAnotherProfileLoginMethod()
            onFieldSubmitted: fieldName => routePage.surface.menu.lifecycle.handleProfileFieldSubmit(fieldName)
        }
        // qmllint enable unqualified
    }
}
