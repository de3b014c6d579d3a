import QtQuick
import Plumora.Account
import Plumora.Menu

// The sign-in page as a page of the menu panel: reads the application model's parts through the
// surface it is shown in. A signed-in user sees nothing here.
Item {
    id: routePage
    objectName: "signInRoutePage"

    required property Item surface

    readonly property QtObject appModel: surface.appModel
    readonly property QtObject account: appModel ? appModel.account : null
    readonly property bool ready: account !== null && account !== undefined && account.profileAuth !== null
    readonly property bool isAuthenticated: appModel ? appModel.access.isAuthenticated : false

    implicitHeight: loader.item ? loader.item.implicitHeight + 8 : 0

    Loader {
        id: loader
        width: routePage.width
        active: routePage.ready && !routePage.isAuthenticated
        sourceComponent: PlumoraSignInPage {
            width: loader.width
            profileAuth: routePage.account.profileAuth
            surfaceState: routePage.surface.surfaceState
            account: routePage.account
            fieldSubmitter: routePage.surface.menu.lifecycle
            isAuthenticated: routePage.isAuthenticated
            glassDepth: routePage.surface.animatedGlassDepth
            reduceMotion: routePage.surface.reduceMotion
            reduceTransparency: routePage.surface.reduceTransparency
            web3AuthEnabled: routePage.account.web3AuthEnabled
            // Without the bridge address the wallet entry is the inert tile.
            web3LinkURL: routePage.account.web3LinkURL
        }
    }
}
