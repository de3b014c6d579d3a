import QtQuick
import QtQuick.Window
import Plumora.DesignSystem
import Plumora.ShellHosts
import Plumora.Chat

// The desktop chat control beside the companion, in one of two looks: "orb", the round chat
// button that opens and closes the composer, or "composer", the bar with the text field and its
// icon buttons in a 368 × 172 box (attachments above the bar, the friend emoji picker over its
// corner). The composer part decides what shows; this view draws it and calls one operation per
// gesture.
Item {
    id: root
    objectName: "desktopChatControl"

    required property DesktopChatComposerModel composer
    // "orb" or "composer".
    property string style: "composer"
    property bool isOnboardingHighlighted: false
    // The host hides the chrome (voice mode) or dims it (the chat rests).
    property bool voiceChromeDimmed: false
    property bool restingChromeDimmed: false

    // The drag's translation while the composer is dragged, and at its end.
    signal chatDragChanged(size translation)
    signal chatDragEnded(size translation)

    readonly property real chromeOpacity: root.voiceChromeDimmed ? 0 : (root.restingChromeDimmed ? 0.62 : 1)
    // What the bar shows (a composerView); none until the composer is set.
    readonly property var look: root.composer ? root.composer.view : null
    readonly property color onboardingCueAccent: Qt.rgba(1.0, 0.47, 0.08, 1)

    implicitWidth: root.style === "orb" ? 44 : 368
    implicitHeight: root.style === "orb" ? 44 : 172

    // Holds the attach button's file chooser while it is open; see chooseAttachments.
    Loader {
        id: fileChooser
    }

    // A fresh chooser per click, named by its address so its dialog type stays out of this
    // file's imports until the first attach.
    function chooseAttachments() {
        fileChooser.source = ""
        fileChooser.setSource("ComposerAttachmentFileChooser.qml", { "composer": root.composer })
    }

    Loader {
        anchors.fill: parent
        // A host that binds the composer sets it after this view is made.
        active: root.composer !== null
        sourceComponent: root.style === "orb" ? orbComponent : composerComponent
    }

    // Qt 6.4's Loader refuses bound components, and its lint takes outer ids only in bound ones.
    // qmllint disable unqualified
    Component {
        id: orbComponent

        Item {
            objectName: "desktopChatOrb"
            OverlayInput.interactive: true

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: root.composer.expanded ? PlumoraChrome.accentA : Qt.rgba(1, 1, 1, 0.72)
                border.width: root.isOnboardingHighlighted ? 2 : 1
                border.color: root.isOnboardingHighlighted ? Qt.rgba(0.08, 0.47, 1.0, 1) : Qt.rgba(1, 1, 1, 0.6)

                PlumoraSymbol {
                    anchors.centerIn: parent
                    name: "ellipsis.message.fill"
                    tint: root.composer.expanded ? "white" : PlumoraChrome.accentA
                    pointSize: 18
                }
            }

            Accessible.role: Accessible.Button
            Accessible.name: "Chat"

            MouseArea {
                objectName: "desktopChatOrbArea"
                anchors.fill: parent
                onClicked: root.composer.toggleComposer()
            }
        }
    }

    Component {
        id: composerComponent

        Item {
            id: box
            objectName: "desktopChatComposerBox"

            Component.onCompleted: root.composer.composerAppeared()

            Connections {
                target: root.composer
                function onFocusRequested(activateOverlay) {
                    // Qt 6.4's lint takes Qt.callLater, a method, for a property of unknown kind.
                    Qt.callLater(() => { // qmllint disable type
                        if (activateOverlay)
                            root.composer.inputFocusedOutsideActiveWindow()
                        field.forceActiveFocus()
                    })
                }
            }

            Column {
                id: column
                objectName: "desktopChatComposerColumn"
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                spacing: 0
                OverlayInput.interactive: true

                // Drags start on the drawn chrome only: the box's empty top lies over the docked
                // chat's transcript, whose presses (the run chip's cross) are its own.
                DragHandler {
                    target: null
                    dragThreshold: 1
                    onTranslationChanged: if (active) root.chatDragChanged(Qt.size(translation.x, translation.y))
                    onActiveChanged: if (!active) root.chatDragEnded(Qt.size(translation.x, translation.y))
                }

                ComposerAttachmentStrip {
                    objectName: "composerAttachmentStrip"
                    visible: root.look.showsAttachmentStrip
                    height: visible ? implicitHeight + 6 : 0
                    composer: root.composer
                    opacity: root.chromeOpacity
                    enabled: !root.voiceChromeDimmed
                }

                Item {
                    id: bar
                    objectName: "desktopChatComposerBar"
                    width: 368
                    height: 40
                    clip: false

                    PlumoraChatBarBackground {
                        objectName: "composerBarBackground"
                        anchors.centerIn: parent
                        width: 368
                        height: 42
                        cornerRadius: 19
                        fillOpacity: root.look.barFillOpacity
                        borderOpacity: root.look.barBorderOpacity
                        opacity: root.chromeOpacity
                        Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.InOutQuad } }
                    }

                    Row {
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 14
                        spacing: 10

                        Item {
                            id: fieldArea
                            width: parent.width - buttons.width - (buttons.width > 0 ? parent.spacing : 0)
                            height: parent.height

                            Item {
                                objectName: "composerWaveform"
                                visible: root.look.showsWaveform
                                anchors.fill: parent
                                anchors.bottomMargin: 1
                                // The microphone's level under the text; the waveform's own look
                                // belongs to voice input.
                                Rectangle {
                                    anchors.left: parent.left
                                    anchors.bottom: parent.bottom
                                    height: 2
                                    radius: 1
                                    width: parent.width * Math.max(0.04, Math.min(1, root.look.speechInputLevel))
                                    color: PlumoraChrome.accentB
                                    opacity: root.look.listening ? 0.8 : 0.35
                                }
                            }

                            Text {
                                objectName: "composerPlaceholder"
                                visible: root.look.showsPlaceholder
                                anchors.left: parent.left
                                anchors.leftMargin: 6
                                anchors.right: parent.right
                                anchors.rightMargin: 6
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.verticalCenterOffset: root.look.continuousListening ? -0.5 : 0
                                text: root.look.placeholderText
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: PlumoraTypography.bodyStrong
                                color: Qt.rgba(0.13, 0.15, 0.22, 0.78)
                                opacity: root.chromeOpacity
                            }

                            TextInput {
                                id: field
                                objectName: "composerField"
                                anchors.left: parent.left
                                anchors.leftMargin: 6
                                anchors.right: parent.right
                                anchors.rightMargin: 6
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.verticalCenterOffset: root.look.continuousListening ? -0.5 : 0
                                text: root.composer.draft
                                onTextEdited: root.composer.draft = field.text
                                font: PlumoraTypography.bodyStrong
                                color: Qt.rgba(0.06, 0.08, 0.14, 0.96)
                                selectByMouse: true
                                clip: true
                                enabled: !root.look.inputLocked && !root.voiceChromeDimmed
                                activeFocusOnTab: true
                                Accessible.role: Accessible.EditableText
                                Accessible.name: root.look.placeholderText
                                opacity: root.chromeOpacity

                                Keys.onReturnPressed: event => {
                                    root.composer.submit()
                                    event.accepted = true
                                }
                                Keys.onEnterPressed: event => {
                                    root.composer.submit()
                                    event.accepted = true
                                }
                                Keys.onEscapePressed: event => {
                                    root.composer.closeComposer()
                                    event.accepted = true
                                }
                                Keys.onPressed: event => {
                                    if (event.matches(StandardKey.Paste) && root.composer.pasteClipboardAttachments())
                                        event.accepted = true
                                }
                                onActiveFocusChanged: {
                                    if (field.activeFocus && root.Window.window && !root.Window.window.active)
                                        root.composer.inputFocusedOutsideActiveWindow()
                                }
                            }
                        }

                        Row {
                            id: buttons
                            spacing: 10
                            anchors.verticalCenter: parent.verticalCenter
                            opacity: root.chromeOpacity
                            enabled: !root.voiceChromeDimmed

                            DesktopChatElementIconButton {
                                objectName: "attachButton"
                                visible: root.look.attachButton.shown
                                symbol: root.look.attachButton.symbol
                                fillTint: root.look.attachButton.fillTint
                                isActive: root.look.attachButton.active
                                isEnabled: root.look.attachButton.enabled
                                accessibilityLabel: root.look.attachButton.accessibilityLabel
                                onActivated: root.chooseAttachments()
                            }

                            DesktopChatElementIconButton {
                                objectName: "emojiButton"
                                visible: root.look.emojiButton.shown
                                symbol: root.look.emojiButton.symbol
                                fillTint: root.look.emojiButton.fillTint
                                isActive: root.look.emojiButton.active
                                isEnabled: root.look.emojiButton.enabled
                                accessibilityLabel: root.look.emojiButton.accessibilityLabel
                                tooltip: root.look.emojiButton.tooltip
                                onActivated: root.composer.pressEmojiButton()
                            }

                            DesktopChatElementIconButton {
                                objectName: "voiceButton"
                                visible: root.look.voiceButton.shown
                                symbol: root.look.voiceButton.symbol
                                fillTint: root.look.voiceButton.fillTint
                                isActive: root.look.voiceButton.active
                                isEnabled: root.look.voiceButton.enabled
                                accessibilityLabel: root.look.voiceButton.accessibilityLabel
                                onActivated: root.composer.pressVoiceButton()
                            }

                            DesktopChatElementIconButton {
                                objectName: "sendButton"
                                symbol: root.look.sendButton.symbol
                                fillTint: root.look.sendButton.fillTint
                                isActive: root.look.sendButton.active
                                isEnabled: root.look.sendButton.enabled
                                accessibilityLabel: root.look.sendButton.accessibilityLabel
                                onActivated: root.composer.pressSendButton()
                            }
                        }
                    }
                }
            }

            FriendEmojiPickerView {
                objectName: "friendEmojiPicker"
                visible: root.look.showsEmojiPicker
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 52
                picker: root.composer.emojiPicker
                opacity: root.chromeOpacity
                enabled: !root.voiceChromeDimmed
                OverlayInput.interactive: visible && !root.voiceChromeDimmed
            }

            Rectangle {
                objectName: "composerOnboardingRing"
                visible: root.isOnboardingHighlighted
                x: column.x - 8
                y: column.y + column.height - 40 - 8
                width: 368 + 16
                height: 40 + 16
                radius: 18
                color: "transparent"
                border.width: 2
                border.color: Qt.rgba(root.onboardingCueAccent.r, root.onboardingCueAccent.g,
                                      root.onboardingCueAccent.b, 0.92)
            }
        }
    }
    // qmllint enable unqualified
}
