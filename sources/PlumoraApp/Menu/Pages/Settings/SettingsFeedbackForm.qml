import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem
import Plumora.Menu.Pages.Settings

// The feedback form on its card: a heading, the text field, the attached image's chip, the send's
// error or the paste hint, and Attach Image beside Submit; once sent, the confirmation instead.
// Ctrl+V with an image on the clipboard attaches it (the model watches the panel's window).
Item {
    id: form
    objectName: "settingsFeedbackForm"

    required property SettingsFeedbackFormModel model
    required property GlassTheme theme
    property bool reduceMotion: false

    implicitHeight: content.implicitHeight + 28

    Component.onCompleted: {
        form.model.watchPastesIn(form.Window.window)
        entrance.start()
    }
    Component.onDestruction: form.model.stopWatchingPastes()

    // It comes in with a fade and a rise from below.
    transform: Translate {
        id: rise
    }
    ParallelAnimation {
        id: entrance
        NumberAnimation {
            target: form
            property: "opacity"
            from: 0
            to: 1
            duration: form.reduceMotion ? 120 : 240
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: rise
            property: "y"
            from: 12
            to: 0
            duration: form.reduceMotion ? 120 : 240
            easing.type: form.reduceMotion ? Easing.OutCubic : Easing.OutBack
        }
    }

    PlumoraPanelCardBackground {
        anchors.fill: parent
    }

    Column {
        id: content
        x: 14
        y: 14
        width: form.width - 28
        spacing: 10

        Row {
            objectName: "feedbackConfirmation"
            visible: form.model.submitted
            topPadding: 4
            bottomPadding: 4
            spacing: 10

            PlumoraSymbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "checkmark.circle.fill"
                tint: PlumoraChrome.activeStatusTint
                pointSize: 18
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    textFormat: Text.PlainText
                    text: "Feedback sent"
                    font: PlumoraTypography.label
                    color: form.theme.primaryText
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "feedbackDestination"
                    text: form.model.destination
                    font: PlumoraTypography.micro
                    color: form.theme.secondaryText
                }
            }
        }

        Text {
            visible: !form.model.submitted
            textFormat: Text.PlainText
            text: "Describe your feedback or the bug"
            font: PlumoraTypography.bodyStrong
            color: form.theme.secondaryText
        }

        TextArea {
            id: field
            objectName: "feedbackText"
            visible: !form.model.submitted
            width: content.width
            // Five to ten lines as the text grows, never under 80 points.
            readonly property real lineHeight: fontMetrics.lineSpacing
            height: Math.max(80, Math.min(Math.max(implicitHeight, 5 * lineHeight + topPadding + bottomPadding),
                                          10 * lineHeight + topPadding + bottomPadding))
            wrapMode: TextEdit.Wrap
            Accessible.name: "Describe your feedback or the bug"
            // Tab leaves the text for the next control, as in any form; it types no tab.
            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            placeholderText: "What happened, or what could be better?"
            placeholderTextColor: form.theme.secondaryText
            font: PlumoraTypography.body
            color: form.theme.primaryText
            selectByMouse: true
            leftPadding: 12
            rightPadding: 12
            topPadding: 8
            bottomPadding: 8
            text: form.model.text
            onTextChanged: if (text !== form.model.text) form.model.text = text

            background: PlumoraGlassInputFieldBackground {
                tint: PlumoraChrome.accentB
                cornerRadius: 12
                isFocused: field.activeFocus
            }

            FontMetrics {
                id: fontMetrics
                font: field.font
            }
        }

        Rectangle {
            objectName: "feedbackAttachmentChip"
            visible: !form.model.submitted && form.model.attachmentName !== ""
            width: chip.implicitWidth + 20
            height: chip.implicitHeight + 10
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.1)
            border.width: 0.5
            border.color: Qt.rgba(1, 1, 1, 0.28)

            Row {
                id: chip
                anchors.centerIn: parent
                spacing: 6

                PlumoraSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "photo"
                    tint: PlumoraChrome.accentB
                    pointSize: 10
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: form.model.attachmentName
                    font: PlumoraTypography.caption
                    color: form.theme.primaryText
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                }
                PlumoraSymbol {
                    objectName: "feedbackAttachmentRemove"
                    anchors.verticalCenter: parent.verticalCenter
                    name: "xmark"
                    tint: form.theme.secondaryText
                    pointSize: 8

                    TapHandler {
                        onTapped: form.model.removeAttachment()
                    }
                    PlumoraFocusTarget {
                        name: "Remove " + form.model.attachmentName
                        ringRadius: 6
                        onActivated: form.model.removeAttachment()
                    }
                }
            }
        }

        Text {
            objectName: "feedbackSubmitError"
            visible: !form.model.submitted && form.model.submitError !== ""
            width: content.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: form.model.submitError
            font: PlumoraTypography.caption
            color: PlumoraChrome.destructiveTint
        }

        Text {
            objectName: "feedbackPasteHint"
            visible: !form.model.submitted && form.model.pasteHint !== ""
            width: content.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: form.model.pasteHint
            font: PlumoraTypography.caption
            color: form.theme.secondaryText
        }

        Item {
            visible: !form.model.submitted
            width: content.width
            height: Math.max(attach.implicitHeight, submit.height)

            SettingsCapsuleActionButton {
                id: attach
                objectName: "feedbackAttachButton"
                anchors.verticalCenter: parent.verticalCenter
                title: "Attach Image"
                symbol: "photo"
                theme: form.theme
                onClicked: form.model.pickImage()
            }

            Rectangle {
                id: submit
                objectName: "feedbackSubmitButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                readonly property bool textPresent: form.model.textPresent
                readonly property color ink: textPresent ? "white" : form.theme.secondaryText
                width: submitLabel.implicitWidth + 24
                height: submitLabel.implicitHeight + 12
                radius: height / 2
                color: textPresent ? Qt.rgba(PlumoraChrome.activeStatusTint.r, PlumoraChrome.activeStatusTint.g,
                                             PlumoraChrome.activeStatusTint.b, 0.8)
                                   : Qt.rgba(1, 1, 1, 0.06)
                border.width: 0.5
                border.color: textPresent ? Qt.rgba(PlumoraChrome.activeStatusTint.r, PlumoraChrome.activeStatusTint.g,
                                                    PlumoraChrome.activeStatusTint.b, 0.9)
                                          : Qt.rgba(1, 1, 1, 0.1)

                Row {
                    id: submitLabel
                    anchors.centerIn: parent
                    spacing: 6

                    PlumoraSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "paperplane.fill"
                        tint: submit.ink
                        pointSize: 10
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: "Submit"
                        font: PlumoraTypography.caption
                        color: submit.ink
                    }
                }

                TapHandler {
                    enabled: form.model.canSubmit
                    onTapped: form.model.submit()
                }
                PlumoraFocusTarget {
                    name: "Submit"
                    enabled: form.model.canSubmit
                    ringRadius: submit.radius
                    onActivated: form.model.submit()
                }
            }
        }
    }
}
