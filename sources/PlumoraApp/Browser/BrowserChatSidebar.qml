import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plumora.Browser
import Plumora.DesignSystem

// The workspace chat beside the pages: the header with the active page's host and Clear, the
// transcript, the run's status row while a run goes on, and the composer.
Rectangle {
    id: sidebar

    required property BrowserWorkspaceModel workspace

    radius: 20
    color: BrowserWorkspaceStyle.panelFill
    border.width: 1
    border.color: BrowserWorkspaceStyle.hairline

    // A goal sent from the composer, and the Cancel of a running plan.
    signal goalSubmitted(string goal)
    signal stopRequested()

    BrowserComposerState {
        id: composer

        onSubmitted: goal => sidebar.goalSubmitted(goal)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Rectangle {
                width: 28
                height: 28
                radius: 14
                color: Qt.rgba(PlumoraChrome.brandBlue.r, PlumoraChrome.brandBlue.g, PlumoraChrome.brandBlue.b, 0.18)

                PlumoraSymbol {
                    anchors.centerIn: parent
                    name: "sparkles"
                    pointSize: 14
                    tint: PlumoraChrome.brandBlue
                }
            }

            Column {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    text: "Fablewisp"
                    textFormat: Text.PlainText
                    color: "white"
                    font: PlumoraTypography.sectionTitle
                }

                Text {
                    objectName: "hostLine"
                    width: parent.width
                    text: sidebar.workspace.activeTabHostLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: PlumoraChrome.glassInkSecondary(true)
                    font: PlumoraTypography.meta
                }
            }

            Text {
                objectName: "clearButton"
                text: "Clear"
                textFormat: Text.PlainText
                enabled: sidebar.workspace.messages.count > 0
                color: enabled ? PlumoraChrome.brandBlue : PlumoraChrome.glassInkDisabled(true)
                font: PlumoraTypography.meta

                MouseArea {
                    anchors.fill: parent
                    onClicked: sidebar.workspace.clearChat()
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 16
            color: BrowserWorkspaceStyle.insetFill
            border.width: 1
            border.color: BrowserWorkspaceStyle.hairline

            ListView {
                id: transcript

                objectName: "transcript"
                anchors.fill: parent
                anchors.margins: 4
                clip: true
                spacing: 8
                model: sidebar.workspace.messages
                delegate: BrowserChatBubble {
                    width: ListView.view.width
                }
            }

            Text {
                objectName: "emptyTranscriptText"
                anchors.fill: parent
                anchors.margins: 12
                visible: sidebar.workspace.messages.count === 0
                text: "Ask Fablewisp to browse for you — e.g. “find the cheapest M4 Mac mini”."
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: PlumoraChrome.glassInkSecondary(true)
                font: PlumoraTypography.body
            }
        }

        Rectangle {
            objectName: "statusRow"
            Layout.fillWidth: true
            visible: sidebar.workspace.isRunningBrowserPlan || sidebar.workspace.browserAgentStatus.length > 0
            implicitHeight: statusContent.implicitHeight + 12
            radius: height / 2
            color: BrowserWorkspaceStyle.insetFill
            border.width: 1
            border.color: BrowserWorkspaceStyle.hairline

            RowLayout {
                id: statusContent

                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.topMargin: 6
                anchors.bottomMargin: 6
                spacing: 8

                Rectangle {
                    id: spinner

                    width: 12
                    height: 12
                    radius: 6
                    color: "transparent"
                    border.width: 2
                    border.color: PlumoraChrome.busyTint

                    RotationAnimator on rotation {
                        from: 0
                        to: 360
                        duration: 900
                        loops: Animation.Infinite
                        running: spinner.visible
                    }

                    Rectangle {
                        width: 4
                        height: 4
                        radius: 2
                        color: "white"
                    }
                }

                Text {
                    objectName: "statusText"
                    Layout.fillWidth: true
                    text: sidebar.workspace.browserAgentStatus.length > 0 ? sidebar.workspace.browserAgentStatus
                                                                          : "Browser agent is running…"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: PlumoraChrome.glassInkSecondary(true)
                    font: PlumoraTypography.meta
                }

                Rectangle {
                    objectName: "cancelButton"
                    implicitWidth: cancelContent.implicitWidth + 16
                    implicitHeight: cancelContent.implicitHeight + 8
                    radius: height / 2
                    color: Qt.rgba(PlumoraChrome.destructiveTint.r, PlumoraChrome.destructiveTint.g,
                                   PlumoraChrome.destructiveTint.b, 0.85)

                    HoverHandler {
                        id: cancelHover
                    }
                    ToolTip.visible: cancelHover.hovered
                    ToolTip.delay: 700
                    ToolTip.text: "Stop the running browser plan"

                    MouseArea {
                        anchors.fill: parent
                        onClicked: sidebar.stopRequested()
                    }

                    Row {
                        id: cancelContent

                        anchors.centerIn: parent
                        spacing: 4

                        PlumoraSymbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "stop.circle.fill"
                            pointSize: 11
                            tint: "white"
                        }

                        Text {
                            text: "Cancel"
                            textFormat: Text.PlainText
                            color: "white"
                            font: PlumoraTypography.meta
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Math.min(82, Math.max(34, editor.implicitHeight)) + 16
            radius: 16
            color: BrowserWorkspaceStyle.insetFill
            border.width: 1
            border.color: BrowserWorkspaceStyle.accentBorder

            Flickable {
                id: editorScroll

                anchors.left: parent.left
                anchors.right: sendButton.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.margins: 8
                contentHeight: editor.implicitHeight
                clip: true

                TextEdit {
                    id: editor

                    objectName: "composerEditor"
                    width: editorScroll.width
                    topPadding: 5
                    leftPadding: 1
                    rightPadding: 1
                    bottomPadding: 5
                    text: composer.text
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    color: "white"
                    font: PlumoraTypography.rounded(13, Font.Normal)
                    onTextChanged: composer.text = text
                    Keys.onPressed: event => {
                        if (composer.isSendKey(event.key, event.modifiers)) {
                            event.accepted = true;
                            composer.submit();
                        }
                    }
                }
            }

            Text {
                objectName: "composerPlaceholder"
                x: 12
                y: 13
                visible: composer.showsPlaceholder
                text: "Ask Fablewisp to browse…"
                textFormat: Text.PlainText
                color: PlumoraChrome.glassInkSecondary(true)
                font: PlumoraTypography.body
            }

            Rectangle {
                id: sendButton

                objectName: "sendButton"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                width: 34
                height: 34
                radius: 17
                enabled: composer.canSend
                opacity: enabled ? 1 : 0.5
                color: PlumoraChrome.brandBlue

                PlumoraSymbol {
                    anchors.centerIn: parent
                    name: "arrow.up"
                    pointSize: 14
                    tint: "white"
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: composer.submit()
                }
            }
        }
    }
}
