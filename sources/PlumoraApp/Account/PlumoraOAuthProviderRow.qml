import QtQuick
import Plumora.Account

// Every way in but typing an e-mail address by hand: Google, then Discord, X and the e-mail
// option sharing a row, then the wallet button (or its inert tile) when wallet sign-in is on.
// A provider the backend does not offer is its inert tile.
Column {
    id: providerRow
    objectName: "oauthProviderRow"

    required property PlumoraSignInPageContext page

    readonly property string walletEntry: PlumoraSignInLook.walletEntry(page.web3AuthEnabled, page.web3LinkURL)
    readonly property bool googleButton: PlumoraSignInLook.oauthEntry(page.offeredOAuthProviders, "google") === "button"
    readonly property bool discordButton: PlumoraSignInLook.oauthEntry(page.offeredOAuthProviders, "discord") === "button"
    readonly property bool xButton: PlumoraSignInLook.oauthEntry(page.offeredOAuthProviders, "x") === "button"

    spacing: 8

    PlumoraGoogleOAuthButton {
        width: providerRow.width
        visible: providerRow.googleButton
        page: providerRow.page
    }

    PlumoraUnavailableOAuthTile {
        objectName: "unavailableGoogleTile"
        width: providerRow.width
        visible: !providerRow.googleButton
        page: providerRow.page
        title: "Google"
        provider: "google"
    }

    Row {
        id: compactRow
        width: providerRow.width
        spacing: 8

        readonly property real tileWidth: (width - 2 * spacing) / 3

        PlumoraCompactOAuthButton {
            objectName: "discordOAuthButton"
            width: compactRow.tileWidth
            visible: providerRow.discordButton
            page: providerRow.page
            provider: "discord"
            displayName: "Discord"
        }
        PlumoraUnavailableOAuthTile {
            objectName: "unavailableDiscordTile"
            width: compactRow.tileWidth
            visible: !providerRow.discordButton
            page: providerRow.page
            title: "Discord"
            provider: "discord"
        }
        PlumoraCompactOAuthButton {
            objectName: "xOAuthButton"
            width: compactRow.tileWidth
            visible: providerRow.xButton
            page: providerRow.page
            provider: "x"
            displayName: "X"
        }
        PlumoraUnavailableOAuthTile {
            objectName: "unavailableXTile"
            width: compactRow.tileWidth
            visible: !providerRow.xButton
            page: providerRow.page
            title: "X"
            provider: "x"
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
