pragma ComponentBehavior: Bound

import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Friends

// The ask-a-friend popover under a collection card's button: the friends who can be asked, each
// turning to "Sent" once asked, or the way to the friends tab when there is nobody to ask.
Item {
    id: popover
    objectName: "askFriendPopover"

    required property AskFriendForHelpPopoverModel model
    required property string accessoryName
    required property GlassTheme theme
    property bool reduceMotion: false

    implicitWidth: stack.width + 28
    implicitHeight: stack.implicitHeight + 28

    PlumoraTooltipSurface {
        anchors.fill: parent
        cornerRadius: 16
        fillOpacity: 0.9
        borderOpacity: 0.3
    }

    Column {
        id: stack
        x: 14
        y: 14
        width: 240
        spacing: 8

        Text {
            objectName: "askFriendTitle"
            textFormat: Text.PlainText
            text: qsTr("Ask a friend for help").toUpperCase()
            font.family: PlumoraTypography.eyebrow.family
            font.pixelSize: PlumoraTypography.eyebrow.pixelSize
            font.weight: PlumoraTypography.eyebrow.weight
            font.letterSpacing: 0.6
            color: popover.theme.secondaryText
        }

        Flickable {
            objectName: "askFriendList"
            visible: popover.model.rows.length > 0
            width: parent.width
            height: Math.min(220, rowsColumn.implicitHeight)
            contentHeight: rowsColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: rowsColumn
                width: parent.width
                spacing: 4

                Repeater {
                    model: popover.model.rows

                    Item {
                        id: friendRow
                        required property var modelData
                        readonly property bool asked: modelData.asked

                        objectName: "askFriendRow-" + modelData.id
                        width: rowsColumn.width
                        implicitHeight: rowLabel.implicitHeight + 16

                        Rectangle {
                            anchors.fill: parent
                            radius: height / 2
                            color: Qt.rgba(1, 1, 1, friendRow.asked ? 0.05 : 0.08)
                            border.width: 0.5
                            border.color: friendRow.asked
                                          ? Qt.rgba(PlumoraChrome.accentC.r, PlumoraChrome.accentC.g, PlumoraChrome.accentC.b, 0.35)
                                          : Qt.rgba(1, 1, 1, 0.12)
                            Behavior on color { enabled: !popover.reduceMotion; ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
                            Behavior on border.color { enabled: !popover.reduceMotion; ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
                        }

                        Row {
                            id: rowLabel
                            x: 10
                            width: parent.width - 20
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8

                            Rectangle {
                                objectName: "askFriendStatusDot"
                                anchors.verticalCenter: parent.verticalCenter
                                width: 6
                                height: 6
                                radius: 3
                                color: friendRow.modelData.online
                                       ? Qt.rgba(PlumoraChrome.activeStatusTint.r, PlumoraChrome.activeStatusTint.g,
                                                 PlumoraChrome.activeStatusTint.b, 0.92)
                                       : Qt.rgba(1, 1, 1, 0.25)
                            }

                            Text {
                                objectName: "askFriendName"
                                anchors.verticalCenter: parent.verticalCenter
                                width: rowLabel.width - 14 - trailing.width - 8
                                textFormat: Text.PlainText
                                text: friendRow.modelData.displayName
                                font: PlumoraTypography.body
                                color: popover.theme.primaryText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }

                            Item {
                                id: trailing
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.max(sent.implicitWidth, presence.implicitWidth)
                                height: Math.max(sent.implicitHeight, presence.implicitHeight)

                                Row {
                                    id: sent
                                    objectName: "askFriendSent"
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 4
                                    opacity: friendRow.asked ? 1 : 0
                                    visible: opacity > 0
                                    Behavior on opacity { enabled: !popover.reduceMotion; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

                                    PlumoraSymbol {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "checkmark.circle.fill"
                                        pointSize: 11
                                        tint: PlumoraChrome.accentC
                                    }

                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        textFormat: Text.PlainText
                                        text: qsTr("Sent")
                                        font.family: PlumoraTypography.micro.family
                                        font.pixelSize: PlumoraTypography.micro.pixelSize
                                        font.weight: Font.DemiBold
                                        color: PlumoraChrome.accentC
                                    }
                                }

                                Text {
                                    id: presence
                                    objectName: "askFriendPresence"
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    opacity: friendRow.asked ? 0 : 1
                                    visible: opacity > 0
                                    Behavior on opacity { enabled: !popover.reduceMotion; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
                                    textFormat: Text.PlainText
                                    text: friendRow.modelData.online ? qsTr("Online") : qsTr("Offline")
                                    font: PlumoraTypography.micro
                                    color: popover.theme.secondaryText
                                }
                            }
                        }

                        TapHandler {
                            onTapped: popover.model.ask(friendRow.modelData.id, popover.accessoryName)
                        }
                        PlumoraFocusTarget {
                            name: friendRow.modelData.displayName
                            description: friendRow.modelData.online ? qsTr("Online") : qsTr("Offline")
                            checkable: true
                            checked: friendRow.asked
                            ringRadius: height / 2
                            onActivated: popover.model.ask(friendRow.modelData.id, popover.accessoryName)
                        }
                    }
                }
            }
        }

        Column {
            objectName: "askFriendEmptyState"
            visible: popover.model.rows.length === 0
            width: parent.width
            spacing: 10

            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: qsTr("Add a friend first to ask for help")
                wrapMode: Text.Wrap
                font: PlumoraTypography.body
                color: popover.theme.secondaryText
            }

            Item {
                objectName: "askFriendGoToFriends"
                width: goRow.implicitWidth + 20
                height: goRow.implicitHeight + 12

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.1)
                    border.width: 0.5
                    border.color: Qt.rgba(1, 1, 1, 0.14)
                }

                Row {
                    id: goRow
                    anchors.centerIn: parent
                    spacing: 5

                    PlumoraSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "person.2.fill"
                        pointSize: 10
                        tint: PlumoraChrome.accentA
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: qsTr("Go to Friends")
                        font.family: PlumoraTypography.micro.family
                        font.pixelSize: PlumoraTypography.micro.pixelSize
                        font.weight: Font.DemiBold
                        color: PlumoraChrome.accentA
                    }
                }

                TapHandler {
                    onTapped: popover.model.goToFriends()
                }
                PlumoraFocusTarget {
                    name: qsTr("Go to Friends")
                    ringRadius: height / 2
                    onActivated: popover.model.goToFriends()
                }
            }
        }
    }
}
