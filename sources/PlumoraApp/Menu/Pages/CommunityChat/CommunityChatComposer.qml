import QtQuick
import QtQuick.Controls
import Plumora.Account
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.CommunityChat

// The bar under the transcript: the user's avatar, the draft and the send button. Return always
// asks the chat to send; its own checks decide what happens.
Item {
    id: composer
    objectName: "communityChatComposer"

    required property CommunityChatPageModel model
    required property GlassTheme theme
    required property MenuSurfaceState surfaceState

    implicitHeight: Math.max(field.implicitHeight, send.implicitHeight) + 20

    PlumoraChatBarBackground {
        anchors.fill: parent
        cornerRadius: 20
        fillOpacity: 0.08
        borderOpacity: 0.18
    }

    PlumoraProfileAvatarView {
        id: avatar
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        face: composer.model.userFace
        size: 28
    }

    TextField {
        id: field
        objectName: "communityChatDraftField"
        readonly property bool isFocused: composer.surfaceState.focusedField === "communityChat"
        x: avatar.x + avatar.width + 8
        width: send.x - 8 - x
        anchors.verticalCenter: parent.verticalCenter
        placeholderText: composer.model.placeholder
        Accessible.name: composer.model.placeholder
        placeholderTextColor: Qt.rgba(composer.theme.secondaryText.r, composer.theme.secondaryText.g,
                                      composer.theme.secondaryText.b, 0.82)
        text: composer.model.chat.communityChatDraft
        font: PlumoraTypography.body
        color: composer.theme.primaryText
        selectByMouse: true
        leftPadding: 12
        rightPadding: 12
        topPadding: 8
        bottomPadding: 8
        background: PlumoraGlassInputFieldBackground {
            tint: PlumoraChrome.accentC
            isFocused: field.isFocused
        }
        onTextEdited: composer.model.chat.communityChatDraft = text
        onActiveFocusChanged: if (activeFocus && !isFocused) composer.surfaceState.focusedField = "communityChat"
        // Only the field shown takes the keyboard: the panel's measuring copy of the page, which is
        // disabled, would hand the focus on to whatever follows it.
        onIsFocusedChanged: if (isFocused && !activeFocus && enabled) forceActiveFocus()
        Component.onCompleted: if (isFocused && enabled) forceActiveFocus()
        Keys.onReturnPressed: event => {
            event.accepted = true
            composer.model.submit()
        }
        Keys.onEnterPressed: event => {
            event.accepted = true
            composer.model.submit()
        }
    }

    PlumoraMenuChatComposerIconButton {
        id: send
        objectName: "communityChatSendButton"
        x: composer.width - 12 - width
        anchors.verticalCenter: parent.verticalCenter
        symbol: composer.model.chat.communityChatSending ? "hourglass" : "arrow.up"
        accent: PlumoraChrome.accentC
        isActive: composer.model.chat.communityChatSending
        isEnabled: composer.model.chat.communityChatCanSend
        theme: composer.theme
        surfaceState: composer.surfaceState
        accessibleName: qsTr("Send")
        onActivated: composer.model.submit()
    }
}
