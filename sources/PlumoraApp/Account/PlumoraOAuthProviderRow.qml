import QtQuick
import Plumora.Account

// Every way in but typing an e-mail address by hand: Google, then Discord, X and the e-mail
// option sharing a row, then the wallet button (or its inert tile) when wallet sign-in is on.
Column {
    id: providerRow
    objectName: "oauthProviderRow"

    required property PlumoraSignInPageContext page

    readonly property string walletEntry: PlumoraSignInLook.walletEntry(page.web3AuthEnabled, page.web3LinkURL)

    spacing: 8

    PlumoraGoogleOAuthButton {
        width: providerRow.width
        page: providerRow.page
    }

    Row {
        id: compactRow
        width: providerRow.width
        spacing: 8

        readonly property real tileWidth: (width - 2 * spacing) / 3

        PlumoraCompactOAuthButton {
            objectName: "discordOAuthButton"
            width: compactRow.tileWidth
            page: providerRow.page
            provider: "discord"
            displayName: "Discord"
        }
        PlumoraCompactOAuthButton {
            objectName: "xOAuthButton"
            width: compactRow.tileWidth
            page: providerRow.page
            provider: "x"
            displayName: "X"
        }
        PlumoraEmailAuthOptionButton {
            width: compactRow.tileWidth
            page: providerRow.page
        }
    }

    PlumoraWeb3OAuthButton {
        width: providerRow.width
        visible: providerRow.walletEntry === "walletButton"
        page: providerRow.page
    }

    PlumoraUnavailableOAuthTile {
        objectName: "unavailableWeb3Tile"
        width: providerRow.width
        visible: providerRow.walletEntry === "unavailableTile"
        page: providerRow.page
        title: "Web3"
        provider: "web3"
    }
}
