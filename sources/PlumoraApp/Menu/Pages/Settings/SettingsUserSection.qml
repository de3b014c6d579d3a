import QtQuick
import QtQuick.Controls
import Plumora.Account
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Settings

// The signed-in person's user section: the profile editor (display name with its save, the
// account, the public Fablewisp ID with its copy), or for a blocked account the card that says
// why the companion is unavailable, with only a sign-out.
Item {
    id: section
    objectName: "settingsUserSection"

    required property SettingsPageModel pageModel
    required property MenuSurfaceState surfaceState
    required property GlassTheme theme
    property bool reduceMotion: false

    readonly property SettingsUserSectionModel model: pageModel.userSection
    readonly property ProfileAuthController profileAuth: pageModel.account.profileAuth
    readonly property bool blocked: model.face === "blocked"

    implicitHeight: card.implicitHeight + 24

    PlumoraPanelCardBackground {
        anchors.fill: parent
    }

    Column {
        id: card
        x: 12
        y: 12
        width: section.width - 24
        spacing: section.blocked ? 12 : 10

        // The blocked card: sign out, then why.
        SettingsIconCapsuleButton {
            objectName: "settingsSignOutIcon"
            visible: section.blocked
            look: section.pageModel.signOutIconLook
            help: "Sign Out"
            theme: section.theme
            onClicked: section.pageModel.signOut()
        }
        Row {
            visible: section.blocked
            width: card.width
            spacing: 10

            Rectangle {
                width: 28
                height: 28
                radius: 14
                color: Qt.rgba(PlumoraChrome.accentB.r, PlumoraChrome.accentB.g, PlumoraChrome.accentB.b, 0.18)

                PlumoraSymbol {
                    anchors.centerIn: parent
                    name: "exclamationmark.shield.fill"
                    tint: PlumoraChrome.accentB
                    pointSize: 14
                }
            }
            Column {
                width: card.width - 38
                spacing: 4

                Text {
                    textFormat: Text.PlainText
                    text: "Fablewisp Unavailable"
                    font: PlumoraTypography.label
                    color: section.theme.primaryText
                }
                Text {
                    objectName: "settingsBlockedMessage"
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: section.model.blockedMessage
                    font: PlumoraTypography.micro
                    color: section.theme.secondaryText
                }
            }
        }

        // The editor: the profile photo, the display name and its save.
        Row {
            visible: !section.blocked
            width: card.width
            spacing: 8

            Item {
                id: photoButton
                objectName: "settingsProfilePhotoButton"
                width: 34
                height: 34
                anchors.verticalCenter: parent.verticalCenter
                enabled: !section.profileAuth.avatarUploadPending
                opacity: enabled ? 1 : 0.56

                PlumoraProfileAvatarView {
                    objectName: "settingsProfilePhoto"
                    anchors.fill: parent
                    face: section.pageModel.avatarFace
                    clock: section.pageModel.viewClock
                    size: 34
                    isHovered: photoHover.hovered
                    showsSheen: true
                }
                HoverHandler {
                    id: photoHover
                }
                TapHandler {
                    onTapped: section.pageModel.chooseProfilePhoto()
                }
                ToolTip.visible: photoHover.hovered
                ToolTip.text: "Change profile photo"
                ToolTip.delay: 600
                PlumoraFocusTarget {
                    name: "Change profile photo"
                    ringRadius: width / 2
                    onActivated: section.pageModel.chooseProfilePhoto()
                }
            }

            TextField {
                id: nameField
                objectName: "settingsDisplayNameField"
                width: card.width - 16 - photoButton.width - editIcon.width
                anchors.verticalCenter: parent.verticalCenter
                readonly property bool isFocused: section.surfaceState.focusedField === "displayName"
                placeholderText: "Display Name"
                Accessible.name: placeholderText
                placeholderTextColor: section.theme.secondaryText
                text: section.profileAuth.displayNameDraft
                font: PlumoraTypography.body
                color: section.theme.primaryText
                selectByMouse: true
                leftPadding: 12
                rightPadding: 12
                topPadding: 9
                bottomPadding: 9
                background: PlumoraGlassInputFieldBackground {
                    tint: PlumoraChrome.accentA
                    cornerRadius: 12
                    isFocused: nameField.isFocused
                }
                onTextEdited: section.profileAuth.displayNameDraft = text
                onActiveFocusChanged: if (activeFocus && !isFocused) section.surfaceState.focusedField = "displayName"
                // Only the field shown takes the keyboard: the panel's measuring copy of the page, which is
                // disabled, would hand the focus on to whatever follows it.
                onIsFocusedChanged: if (isFocused && !activeFocus && enabled) forceActiveFocus()
                onAccepted: section.pageModel.editProfile()
            }
            SettingsIconCapsuleButton {
                id: editIcon
                objectName: "settingsEditIcon"
                anchors.verticalCenter: parent.verticalCenter
                look: section.pageModel.editIconLook
                help: "Save Display Name"
                theme: section.theme
                onClicked: section.pageModel.editProfile()
            }
        }

        // The account, read only.
        TextField {
            objectName: "settingsAccountField"
            width: card.width
            enabled: false
            text: section.model.accountText
            font: PlumoraTypography.body
            color: section.theme.primaryText
            leftPadding: 12
            rightPadding: 12
            topPadding: 9
            bottomPadding: 9
            background: PlumoraGlassInputFieldBackground {
                tint: PlumoraChrome.accentA
                cornerRadius: 12
            }
        }

        // The public ID and its copy.
        Column {
            objectName: "settingsPublicIDRow"
            visible: !section.blocked
            width: card.width
            spacing: 6

            Row {
                width: card.width
                spacing: 8

                Item {
                    width: card.width - 8 - copyButton.width
                    height: idText.implicitHeight + 20
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Fablewisp ID"
                    Accessible.description: idText.text

                    PlumoraGlassInputFieldBackground {
                        anchors.fill: parent
                        tint: PlumoraChrome.accentA
                        cornerRadius: 12
                    }
                    Text {
                        id: idText
                        objectName: "settingsPublicID"
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 24
                        textFormat: Text.PlainText
                        text: section.model.publicIDText
                        font.family: PlumoraTypography.body.family
                        font.pixelSize: PlumoraTypography.body.pixelSize
                        font.weight: PlumoraTypography.body.weight
                        color: section.theme.primaryText
                        elide: Text.ElideRight
                    }
                }

                Item {
                    id: copyButton
                    objectName: "settingsCopyPublicID"
                    readonly property bool available: section.model.publicID !== ""
                    readonly property bool lifted: section.model.copyHovered && !section.reduceMotion
                    width: 34
                    height: 34
                    anchors.verticalCenter: parent.verticalCenter
                    opacity: available ? 1 : 0.48
                    scale: lifted ? 1.014 : 1
                    transform: Translate { y: copyButton.lifted ? -2 : 0 }

                    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }

                    PlumoraIconButtonShell {
                        anchors.fill: parent
                        accent: PlumoraChrome.accentA
                        isActive: copyButton.available
                        isEnabled: copyButton.available
                        size: 34
                        cornerRadius: 10

                        PlumoraSymbol {
                            anchors.centerIn: parent
                            name: "doc.on.doc"
                            tint: section.theme.activeText
                            pointSize: 13
                        }
                    }
                    HoverHandler {
                        onHoveredChanged: section.model.setCopyHovered(hovered)
                    }
                    TapHandler {
                        enabled: copyButton.available
                        onTapped: section.model.copyPublicID()
                    }
                    PlumoraFocusTarget {
                        name: "Copy Fablewisp ID"
                        description: "Copies your Fablewisp ID to the clipboard so you can share it with friends."
                        enabled: copyButton.available
                        ringRadius: 10
                        onActivated: section.model.copyPublicID()
                    }
                }
            }

            Text {
                objectName: "settingsPublicIDCaption"
                width: card.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: section.model.publicIDCaption
                font: PlumoraTypography.micro
                color: section.theme.secondaryText
            }
        }

        Text {
            objectName: "settingsUserStatus"
            visible: section.profileAuth.hasStatusMessage
            width: card.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: section.profileAuth.statusMessage
            font: PlumoraTypography.micro
            color: section.theme.secondaryText
        }
    }
}
