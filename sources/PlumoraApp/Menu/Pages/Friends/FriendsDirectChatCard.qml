pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plumora.Chat
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Friends

// The open one-to-one chat under the roster: the friend's header, the transcript (laid out only
// where it shows, opened at the newest message and brought back to it when a message comes or
// goes), the composer with its send and emoji buttons and the line that says how long a message
// may be, and the emoji picker while it is open.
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

    // The transcript lists its newest message first from the bottom up, so a message that comes
    // while it rests at the newest shows at once. While it rests there it is held there as its
    // rows take their sizes (the view keeps a resized row's top, not its bottom). Scrolled up to
    // read, it glides back down when a message comes or goes.
    function showNewest(animated: bool) {
        scroller.stop()
        transcript.pinnedToNewest = true
        const from = transcript.contentY
        transcript.positionViewAtBeginning()
        if (!animated || transcript.contentY === from)
            return
        scroller.to = transcript.contentY
        transcript.contentY = from
        scroller.restart()
    }

    // Each time a chat opens: its read cursor catches up and it shows its newest messages.
    onVisibleChanged: {
        if (card.visible) {
            card.model.appeared()
            card.showNewest(false)
            card.wantsInView(composer)
        }
    }

    // Another friend's chat replacing this one opens at its newest too.
    readonly property string openFriendID: card.model.friendID
    onOpenFriendIDChanged: if (card.visible) card.showNewest(false)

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
                PlumoraFocusTarget {
                    name: qsTr("Close chat")
                    ringRadius: 11
                    onActivated: card.model.close()
                }
            }
        }

        ListView {
            id: transcript
            objectName: "friendsDirectChatTranscript"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(176, contentHeight + topMargin + bottomMargin)
            clip: true
            spacing: 6
            topMargin: 2
            bottomMargin: 2
            boundsBehavior: Flickable.StopAtBounds
            verticalLayoutDirection: ListView.BottomToTop
            // Rows are made only while the chat shows: laid out in the hidden card, narrower than
            // it shows, they would make the transcript taller for a moment as it opens, and the
            // page would scroll the composer too far.
            model: card.visible ? card.model.transcript : null

            // The person has not scrolled away from the newest message.
            property bool pinnedToNewest: true
            property bool holding: false
            function holdAtNewest() {
                if (!pinnedToNewest || scroller.running || holding)
                    return
                holding = true
                positionViewAtBeginning()
                holding = false
            }
            onMovementStarted: pinnedToNewest = false
            onMovementEnded: pinnedToNewest = atYEnd
            onContentHeightChanged: holdAtNewest()
            onHeightChanged: holdAtNewest()
            onCountChanged: if (!pinnedToNewest) card.showNewest(true)

            NumberAnimation {
                id: scroller
                target: transcript
                property: "contentY"
                to: 0
                duration: card.reduceMotion ? 120 : 240
                easing.type: Easing.OutCubic
                // Rows laid out on the way may have moved the end a little.
                onFinished: transcript.positionViewAtBeginning()
            }

            delegate: Item {
                id: message
                required property string messageID
                required property string body
                required property bool fromCurrentUser
                required property string timeText

                objectName: "friendChatMessage_" + message.messageID
                width: ListView.view.width
                implicitHeight: bubbleColumn.implicitHeight
                height: implicitHeight

                // The body's width on one line: a wrapping text's own implicit width changes as
                // its width is set, so no binding reads that.
                Text {
                    id: naturalBody
                    visible: false
                    text: message.body
                    textFormat: Text.PlainText
                    font: PlumoraTypography.body
                }

                Column {
                    id: bubbleColumn
                    spacing: 4
                    width: Math.min(message.width - 32, Math.max(naturalBody.implicitWidth + 28, time.implicitWidth))
                    x: message.fromCurrentUser ? message.width - width : 0

                    Item {
                        width: Math.min(bubbleColumn.width, naturalBody.implicitWidth + 28)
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
                            width: Math.min(naturalBody.implicitWidth, message.width - 32 - 28)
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
                Accessible.name: card.model.placeholder
                placeholderTextColor: Qt.rgba(card.theme.secondaryText.r, card.theme.secondaryText.g,
                                              card.theme.secondaryText.b, 0.82)
                text: card.model.draft
                maximumLength: card.model.draftFieldMaximumLength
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
                // Only the field shown takes the keyboard: the panel's measuring copy of the page, which is
                // disabled, would hand the focus on to whatever follows it.
                onIsFocusedChanged: if (isFocused && !activeFocus && enabled) forceActiveFocus()
                Component.onCompleted: if (isFocused && enabled) forceActiveFocus()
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
                accessibleName: qsTr("Send")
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
                accessibleName: qsTr("Send an emoji")
                accessibleDescription: card.model.emojiTooltip
                onActivated: card.model.toggleEmojiPicker()
                ToolTip.visible: card.surfaceState.hoveredControlID === "composer-face.smiling"
                ToolTip.text: card.model.emojiTooltip
                ToolTip.delay: 500
            }
        }

        Text {
            objectName: "friendsDirectChatLengthLine"
            visible: card.model.draftLengthShown
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            text: card.model.draftLengthText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            font: PlumoraTypography.micro
            color: card.model.draftTooLong ? PlumoraChrome.destructiveTint : card.theme.secondaryText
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
