import QtQuick
import Plumora.Account
import Plumora.AppModel
import Plumora.Menu

// The sign-in page as a page of the menu panel: reads the application model's parts through the
// surface it is shown in and hands the page's requests to the account part. A signed-in user sees
// nothing here.
Item {
    id: routePage
    objectName: "signInRoutePage"

    required property PlumoraMenuSurface surface

    readonly property AppModel appModel: surface.appModel as AppModel
    readonly property AccountModel account: appModel ? appModel.account : null
    readonly property bool ready: account !== null && account.profileAuth !== null
    readonly property bool isAuthenticated: appModel ? appModel.access.isAuthenticated : false

    implicitHeight: loader.page ? loader.page.implicitHeight + 8 : 0

    Loader {
        id: loader

        readonly property Item page: item as Item

        width: routePage.width
        active: routePage.ready && !routePage.isAuthenticated
        // Qt 6.4's Loader refuses bound components, and its lint takes outer ids only in bound ones.
        // qmllint disable unqualified
        sourceComponent: PlumoraSignInPage {
            width: loader.width
            profileAuth: routePage.account.profileAuth
            surfaceState: routePage.surface.surfaceState
            isAuthenticated: routePage.isAuthenticated
            glassDepth: routePage.surface.animatedGlassDepth
            reduceMotion: routePage.surface.reduceMotion
            reduceTransparency: routePage.surface.reduceTransparency
            web3AuthEnabled: routePage.account.web3AuthEnabled
            // Without the bridge address the wallet entry is the inert tile.
            web3LinkURL: routePage.account.web3LinkURL
            onSubmitRequested: routePage.account.submitProfileAuthentication()
            onModeRequested: mode => routePage.account.setProfileAuthMode(mode)
            onOauthRequested: provider => routePage.account.startOAuthProfileAuthentication(provider)
            onWeb3Requested: routePage.account.startWeb3ProfileAuthentication()
            onAnotherMethodRequested: routePage.account.chooseAnotherProfileLoginMethod()
            onFieldSubmitted: fieldName => routePage.surface.menu.lifecycle.handleProfileFieldSubmit(fieldName)
        }
        // qmllint enable unqualified
    }
}
