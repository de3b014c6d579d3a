import QtQuick
import Plumora.Account
import Plumora.DesignSystem
import Plumora.Menu

// The guest's way in: the provider row, the e-mail form card while it is open, and the status
// block while the sign-in sheet has a status. The page stores nothing: the sheet's state comes
// from `profileAuth`, the hover, focus and open form from the panel's `surfaceState`, and every
// press goes to the account part.
Column {
    id: page
    objectName: "signInPage"

    required property ProfileAuthController profileAuth
    required property MenuSurfaceState surfaceState
    // The account part: submitProfileAuthentication(), setProfileAuthMode(mode),
    // chooseAnotherProfileLoginMethod(), startOAuthProfileAuthentication(provider) and
    // startWeb3ProfileAuthentication(). Unset: presses do nothing.
    property QtObject account: null
    // What Return in a form field does: its handleProfileFieldSubmit(field). Unset: nothing.
    property QtObject fieldSubmitter: null
    property bool isAuthenticated: false
    property real glassDepth: 0.78
    property bool reduceMotion: PlumoraAccessibility.reduceMotion
    property bool reduceTransparency: PlumoraAccessibility.reduceTransparency
    // Wallet sign-in is switched on, and the bridge page it opens.
    property bool web3AuthEnabled: false
    property url web3LinkURL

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

    function enterProviderHover(controlID) { PlumoraSignInLook.enterProviderHover(surfaceState, controlID) }
    function leaveProviderHover(controlID) { PlumoraSignInLook.leaveProviderHover(surfaceState, controlID) }

    function submit() {
        if (account)
            account.submitProfileAuthentication()
    }
    function setMode(mode) {
        if (account)
            account.setProfileAuthMode(mode)
    }
    function startOAuth(provider) {
        if (account)
            account.startOAuthProfileAuthentication(provider)
    }
    function startWeb3() {
        if (account)
            account.startWeb3ProfileAuthentication()
    }
    function chooseAnotherMethod() {
        if (account)
            account.chooseAnotherProfileLoginMethod()
        surfaceState.emailAuthExpanded = false
    }
    function fieldSubmitted(fieldName) {
        if (fieldSubmitter)
            fieldSubmitter.handleProfileFieldSubmit(fieldName)
    }
    // Opens the form and, once it shows, puts the caret in its first field (again, when the form
    // was already open).
    function openEmailForm() {
        surfaceState.emailAuthExpanded = true
        Qt.callLater(focusFirstField)
    }
    function focusFirstField() {
        const first = createAccountMode ? displayNameField : emailField
        surfaceState.focusedField = first.fieldName
        first.forceActiveFocus()
    }

    PlumoraOAuthProviderRow {
        width: page.width
        page: page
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
                page: page
                fieldName: "displayName"
                title: "Display Name"
                text: page.profileAuth.displayNameDraft
                onTextEdited: page.profileAuth.displayNameDraft = text
            }
            PlumoraSignInField {
                id: emailField
                objectName: "emailField"
                width: parent.width
                page: page
                fieldName: "email"
                title: "Email"
                text: page.profileAuth.emailDraft
                onTextEdited: page.profileAuth.emailDraft = text
            }
            PlumoraSignInField {
                id: passwordField
                objectName: "passwordField"
                width: parent.width
                page: page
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
                    page: page
                    mode: "signIn"
                }
                PlumoraSignInActionButton {
                    objectName: "createAccountActionButton"
                    width: (actionRow.width - actionRow.spacing) / 2
                    page: page
                    mode: "createAccount"
                }
            }
        }
    }

    PlumoraSignInStatusBlock {
        width: page.width
        visible: page.profileAuth.hasStatusMessage
        page: page
        message: page.profileAuth.statusMessage
    }
}
