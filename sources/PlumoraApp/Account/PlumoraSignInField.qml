import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem

// A text field of the sign-in form on the glass input look. Its keyboard focus follows the
// panel's focused field both ways; Return goes to the panel, which moves on or submits.
TextField {
    id: field

    required property PlumoraSignInPageContext page
    // The panel's name of this field: "displayName", "email" or "password".
    required property string fieldName
    required property string title
    property bool secure: false

    readonly property bool isFocused: page.surfaceState.focusedField === fieldName
    readonly property inputFieldLayout fieldLayout: PlumoraControls.inputFieldLayout(PlumoraControls.Form)

    placeholderText: title
    echoMode: secure ? TextInput.Password : TextInput.Normal
    font: PlumoraTypography.body
    color: page.theme.primaryText
    placeholderTextColor: page.theme.secondaryText
    leftPadding: fieldLayout.horizontalPadding
    rightPadding: fieldLayout.horizontalPadding
    topPadding: fieldLayout.verticalPadding
    bottomPadding: fieldLayout.verticalPadding
    selectByMouse: true
    Accessible.name: title
    inputMethodHints: secure ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : Qt.ImhNone

    background: PlumoraGlassInputFieldBackground {
        tint: PlumoraChrome.accentA
        cornerRadius: field.fieldLayout.cornerRadius
        isFocused: field.isFocused
    }

    onActiveFocusChanged: {
        if (activeFocus && !isFocused)
            page.surfaceState.focusedField = fieldName
    }
    // Only the field shown takes the keyboard: the panel's measuring copy of the page, which is
    // disabled, would hand the focus on to whatever follows it.
    onIsFocusedChanged: if (isFocused && !activeFocus && enabled) forceActiveFocus()
    Component.onCompleted: if (isFocused && enabled) forceActiveFocus()
    onAccepted: page.fieldSubmitted(fieldName)
}
