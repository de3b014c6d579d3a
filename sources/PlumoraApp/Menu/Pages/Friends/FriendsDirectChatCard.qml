pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plumora.Chat
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Friends

// The open one-to-one chat under the roster: the friend's header, the transcript (scrolled to the
// newest when a message comes or goes), the composer with its send and emoji buttons, and the
// emoji picker while it is open.
Item {
    id: card
    objectName: "friendsDirectChatCard"

    required property FriendsDirectChatModel model
    required property FriendsPageModel page
    required property GlassTheme theme
    required property MenuSurfaceState surfaceState
    required property bool reduceMotion

    implicitHeight: column.implicitHeight

    // A part of the card the page should scroll into view: the composer when a chat opens, the
    // emoji picker when it opens.
    signal wantsInView(Item part)

    // A turn of the event loop later, so the new rows are laid out first.
    function scrollToBottom(animated: bool) {
        Qt.callLater(() => { // qmllint disable type
            const bottom = Math.max(0, flick.contentHeight - flick.height)
            if (animated) {
                scroller.to = bottom
                scroller.restart()
            } else {
                flick.contentY = bottom
            }
        })
    }

    // Each time a chat opens: its read cursor catches up and it shows its newest messages.
    onVisibleChanged: {
        if (card.visible) {
            card.model.appeared()
            card.scrollToBottom(false)
            card.wantsInView(composer)
        }
    }

    Connections {
        target: card.model.transcript
        function onCountChanged() {
            if (card.visible)
                card.scrollToBottom(true)
        }
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            FriendAvatar {
                letter: card.model.avatarLetter
                pending: card.model.pending
                size: 28
                theme: card.theme
            }

            Text {
                objectName: "friendsDirectChatName"
                Layout.fillWidth: true
                text: card.model.displayName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: PlumoraTypography.body
                color: PlumoraChrome.glassInkPrimary(card.theme.dark)
            }

            PlumoraIconButtonShell {
                objectName: "friendsDirectChatClose"
                accent: PlumoraChrome.accentA
                size: 22
                cornerRadius: 11
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Close chat")
                Accessible.onPressAction: card.model.close()

                PlumoraSymbol {
                    anchors.centerIn: parent
                    name: "xmark"
                    tint: PlumoraChrome.glassInkSecondary(card.theme.dark)
                    pointSize: 10
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: card.model.close()
                }
            }
        }

        Flickable {
            id: flick
            objectName: "friendsDirectChatTranscript"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(176, messages.implicitHeight + 4)
            clip: true
            contentWidth: width
            contentHeight: messages.implicitHeight + 4
            boundsBehavior: Flickable.StopAtBounds

            NumberAnimation {
                id: scroller
                target: flick
                property: "contentY"
                to: 0
                duration: card.reduceMotion ? 120 : 240
                easing.type: Easing.OutCubic
            }

            Column {
                id: messages
                y: 2
                width: flick.width
                spacing: 6

                Repeater {
                    model: card.model.transcript

                    Item {
                        id: message
                        required property string messageID
                        required property string body
                        required property bool fromCurrentUser
                        required property string timeText

                        objectName: "friendChatMessage_" + message.messageID
                        width: messages.width
                        implicitHeight: bubbleColumn.implicitHeight

                        Column {
                            id: bubbleColumn
                            spacing: 4
                            width: Math.min(messages.width - 32, Math.max(bubbleText.implicitWidth + 28, time.implicitWidth))
                            x: message.fromCurrentUser ? message.width - width : 0

                            Item {
                                width: Math.min(bubbleColumn.width, bubbleText.implicitWidth + 28)
                                height: bubbleText.implicitHeight + 20
                                anchors.right: message.fromCurrentUser ? parent.right : undefined

                                PlumoraChatBubbleBackground {
                                    anchors.fill: parent
                                    tint: PlumoraChrome.accentA
                                    isCurrentUser: message.fromCurrentUser
                                    cornerRadius: 16
                                }

                                Text {
                                    id: bubbleText
                                    objectName: "friendChatMessageBody"
                                    x: 14
                                    y: 10
                                    width: Math.min(implicitWidth, messages.width - 32 - 28)
                                    text: message.body
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font: PlumoraTypography.body
                                    color: PlumoraChrome.glassInkPrimary(card.theme.dark)
                                }
                            }

                            Text {
                                id: time
                                anchors.right: message.fromCurrentUser ? parent.right : undefined
                                text: message.timeText
                                textFormat: Text.PlainText
                                font: PlumoraTypography.micro
                                color: card.theme.secondaryText
                            }
                        }
                    }
                }
            }
        }

        Item {
            id: composer
            objectName: "friendsDirectChatComposer"
            Layout.fillWidth: true
            implicitHeight: Math.max(field.implicitHeight, send.implicitHeight) + 20

            PlumoraChatBarBackground {
                anchors.fill: parent
                cornerRadius: 20
                fillOpacity: 0.08
                borderOpacity: 0.18
            }

            TextField {
                id: field
                objectName: "friendsDirectChatField"
                readonly property bool isFocused: card.surfaceState.focusedField === "friendChat"
                x: 12
                width: send.x - 8 - x
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: card.model.placeholder
                placeholderTextColor: Qt.rgba(card.theme.secondaryText.r, card.theme.secondaryText.g,
                                              card.theme.secondaryText.b, 0.82)
                text: card.model.draft
                font: PlumoraTypography.body
                color: PlumoraChrome.glassInkPrimary(card.theme.dark)
                selectByMouse: true
                leftPadding: 12
                rightPadding: 12
                topPadding: 8
                bottomPadding: 8
                background: PlumoraGlassInputFieldBackground {
                    tint: PlumoraChrome.accentA
                    isFocused: field.isFocused
                }
                onTextEdited: card.model.draft = text
                onActiveFocusChanged: if (activeFocus && !isFocused) card.surfaceState.focusedField = "friendChat"
                onIsFocusedChanged: if (isFocused && !activeFocus) forceActiveFocus()
                Component.onCompleted: if (isFocused) forceActiveFocus()
                Keys.onReturnPressed: event => {
                    event.accepted = true
                    card.model.send()
                }
                Keys.onEnterPressed: event => {
                    event.accepted = true
                    card.model.send()
                }
            }

            PlumoraMenuChatComposerIconButton {
                id: send
                objectName: "friendsDirectChatSend"
                x: emoji.x - 8 - width
                anchors.verticalCenter: parent.verticalCenter
                symbol: "arrow.up"
                accent: PlumoraChrome.accentA
                isEnabled: card.model.sendEnabled
                theme: card.theme
                surfaceState: card.surfaceState
                onActivated: card.model.send()
            }

            PlumoraMenuChatComposerIconButton {
                id: emoji
                objectName: "friendsDirectChatEmojiButton"
                x: parent.width - 12 - width
                anchors.verticalCenter: parent.verticalCenter
                symbol: "face.smiling"
                accent: PlumoraChrome.accentC
                isActive: card.model.pickerPresented
                isEnabled: card.model.emojiEnabled
                theme: card.theme
                surfaceState: card.surfaceState
                Accessible.description: card.model.emojiTooltip
                onActivated: card.model.toggleEmojiPicker()
                ToolTip.visible: card.surfaceState.hoveredControlID === "composer-face.smiling"
                ToolTip.text: card.model.emojiTooltip
                ToolTip.delay: 500
            }
        }

        FriendEmojiPickerView {
            id: picker
            objectName: "friendsEmojiPicker"
            visible: card.model.pickerPresented
            onVisibleChanged: if (picker.visible) card.wantsInView(picker)
            Layout.alignment: Qt.AlignHCenter
            picker: card.model.picker
            trackInk: {
                const ink = card.page.emojiTrackInk(card.theme.depth)
                return Qt.rgba(ink.r, ink.g, ink.b, ink.a * 0.2)
            }
        }
    }
}
