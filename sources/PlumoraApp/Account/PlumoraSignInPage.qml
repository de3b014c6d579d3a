import QtQuick
import Plumora.Account
import Plumora.DesignSystem
import Plumora.Menu

// The guest's way in: the provider row, the e-mail form card while it is open, and the status
// block while the sign-in sheet has a status. The page stores nothing: the sheet's state comes
// from `profileAuth`, the hover, focus and open form from the panel's `surfaceState`, and every
// press becomes a request signal for the account part (the host connects them).
Column {
    id: page
    objectName: "signInPage"

    required property ProfileAuthController profileAuth
    required property MenuSurfaceState surfaceState
    property bool isAuthenticated: false
    property real glassDepth: 0.78
    property bool reduceMotion: PlumoraAccessibility.reduceMotion
    property bool reduceTransparency: PlumoraAccessibility.reduceTransparency
    // Wallet sign-in is switched on, and the bridge page it opens.
    property bool web3AuthEnabled: false
    property url web3LinkURL
    // The providers the backend offers; the others show as unavailable.
    property list<string> offeredOAuthProviders: ["discord", "google", "x"]

    // The account part's operations a press asks for: submitProfileAuthentication(),
    // setProfileAuthMode(mode), startOAuthProfileAuthentication(provider),
    // startWeb3ProfileAuthentication() and chooseAnotherProfileLoginMethod().
    signal submitRequested()
    signal modeRequested(string mode)
    signal oauthRequested(string provider)
    signal web3Requested()
    signal anotherMethodRequested()
    // Return in a form field: the panel's handleProfileFieldSubmit(field).
    signal fieldSubmitted(string fieldName)

    readonly property GlassTheme theme: GlassTheme {
        depth: page.glassDepth
        reduceTransparency: page.reduceTransparency
        minimumContrastTransition: 0
    }
    readonly property color tileTint: PlumoraSignInLook.tileTint(glassDepth)
    readonly property bool createAccountMode: profileAuth.mode === "createAccount"
    readonly property bool formOpen: surfaceState.emailAuthExpanded
    readonly property bool fieldHasFocus: displayNameField.activeFocus || emailField.activeFocus
                                          || passwordField.activeFocus

    spacing: 8

    // Opens the form and, once it shows, puts the caret in its first field (again, when the form
    // was already open).
    function openEmailForm() {
        surfaceState.emailAuthExpanded = true
        // Qt 6.4's lint takes Qt.callLater, a method, for a property of unknown kind.
        Qt.callLater(focusFirstField) // qmllint disable type
    }
    function focusFirstField() {
        const first = createAccountMode ? displayNameField : emailField
        surfaceState.focusedField = first.fieldName
        first.forceActiveFocus()
    }

    PlumoraSignInPageContext {
        id: context
        profileAuth: page.profileAuth
        surfaceState: page.surfaceState
        theme: page.theme
        tileTint: page.tileTint
        reduceMotion: page.reduceMotion
        isAuthenticated: page.isAuthenticated
        fieldHasFocus: page.fieldHasFocus
        web3AuthEnabled: page.web3AuthEnabled
        web3LinkURL: page.web3LinkURL
        offeredOAuthProviders: page.offeredOAuthProviders
        onSubmitRequested: page.submitRequested()
        onModeRequested: mode => page.modeRequested(mode)
        onOauthRequested: provider => page.oauthRequested(provider)
        onWeb3Requested: page.web3Requested()
        onAnotherMethodRequested: {
            page.anotherMethodRequested()
            page.surfaceState.emailAuthExpanded = false
        }
        onEmailFormRequested: page.openEmailForm()
        onFieldSubmitted: fieldName => page.fieldSubmitted(fieldName)
    }

    PlumoraOAuthProviderRow {
        width: page.width
        page: context
    }

    Item {
        id: formCard
        objectName: "emailFormCard"
        width: page.width
        height: formColumn.implicitHeight + 24
        visible: page.formOpen || appearance > 0.001

        property real appearance: page.formOpen ? 1 : 0
        Behavior on appearance { PlumoraMenuSpring { response: 0.24; dampingFraction: 0.82; reduceMotion: page.reduceMotion } }
        opacity: appearance
        transform: Translate { y: -12 * (1 - formCard.appearance) }

        PlumoraPanelCardBackground {
            anchors.fill: parent
        }

        Column {
            id: formColumn
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8

            PlumoraSignInField {
                id: displayNameField
                objectName: "displayNameField"
                width: parent.width
                visible: page.createAccountMode
                page: context
                fieldName: "displayName"
                title: "Display Name"
                text: page.profileAuth.displayNameDraft
                onTextEdited: page.profileAuth.displayNameDraft = text
            }
            PlumoraSignInField {
                id: emailField
                objectName: "emailField"
                width: parent.width
                page: context
                fieldName: "email"
                title: "Email"
                text: page.profileAuth.emailDraft
                onTextEdited: page.profileAuth.emailDraft = text
            }
            PlumoraSignInField {
                id: passwordField
                objectName: "passwordField"
                width: parent.width
                page: context
                fieldName: "password"
                title: "Password"
                secure: true
                text: page.profileAuth.passwordDraft
                onTextEdited: page.profileAuth.passwordDraft = text
            }

            Row {
                id: actionRow
                objectName: "authActionRow"
                width: parent.width
                spacing: 8

                PlumoraSignInActionButton {
                    objectName: "signInActionButton"
                    width: (actionRow.width - actionRow.spacing) / 2
                    page: context
                    mode: "signIn"
                }
                PlumoraSignInActionButton {
                    objectName: "createAccountActionButton"
                    width: (actionRow.width - actionRow.spacing) / 2
                    page: context
                    mode: "createAccount"
                }
            }
        }
    }

    PlumoraSignInStatusBlock {
        width: page.width
        visible: page.profileAuth.hasStatusMessage
        page: context
        message: page.profileAuth.statusMessage
    }
}
