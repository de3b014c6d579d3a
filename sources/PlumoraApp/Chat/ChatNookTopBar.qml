pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Plumora.Chat
import Plumora.DesignSystem

// The nook's title bar: the whole bar moves the chat (a double-click puts it back in its corner),
// the chip names the chat's target and opens the list of the others, and the button closes the chat.
Item {
    id: root

    // The target's name.
    property string title: ""
    // The composer whose target's badge (the chat elements' target badge, 20 points) the chip
    // shows; none draws no badge.
    property DesktopChatComposerModel composer: null
    // The targets the chip's list offers (maps of `id` and `title`), filled in on
    // `targetListRequested`.
    property var choices: []

    signal chatDragChanged(real dx, real dy)
    signal chatDragEnded(real dx, real dy)
    signal chatDragReset()
    signal closeRequested()
    signal targetListRequested()
    signal targetChosen(string targetID)

    implicitWidth: 376
    implicitHeight: 36

    Item {
        id: dragLayer
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: closeButton.left
        anchors.rightMargin: 8

        ChatNookGlobalDrag {
            id: dragRegion
            objectName: "chatNookTopBarDrag"
            anchors.fill: parent
            hoverEnabled: true
            onDragChanged: (dx, dy) => root.chatDragChanged(dx, dy)
            onDragEnded: (dx, dy) => root.chatDragEnded(dx, dy)
            onReset: root.chatDragReset()
            // A tap on the chip lists the targets; a drag from it still moves the chat.
            onTapped: (x, y) => {
                if (chip.contains(chip.mapFromItem(dragRegion, x, y))) {
                    root.targetListRequested()
                    targetList.open()
                }
            }

            ChatDeferredToolTip {
                shown: dragRegion.containsMouse && !dragRegion.pressed
                delay: 800
                text: "Drag chat. Double-click to reset position."
            }
        }

        // The chip takes no input: drags and double-clicks on it reach the bar.
        Rectangle {
            id: chip
            objectName: "chatNookTitleChip"
            enabled: false
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(chipRow.implicitWidth + 18, dragLayer.width - 16)
            height: chipRow.implicitHeight + 10
            radius: height / 2
            color: Qt.rgba(DesktopChatNookLook.accentC.r, DesktopChatNookLook.accentC.g, DesktopChatNookLook.accentC.b, 0.18)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.36)

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                z: -1
                color: Qt.rgba(1, 1, 1, 0.58)
            }

            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 8

                // One badge while there is a composer to show the target of.
                Repeater {
                    model: root.composer ? [root.composer] : []

                    DesktopChatElementTargetBadge {
                        required property DesktopChatComposerModel modelData
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        composer: modelData
                        size: 20
                    }
                }

                Text {
                    objectName: "chatNookTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, dragLayer.width - 60)
                    text: root.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: PlumoraTypography.meta
                    color: PlumoraChrome.glassInkPrimary(false)
                }
            }
        }
    }

    Popup {
        id: targetList
        objectName: "chatNookTargetList"
        x: dragLayer.x + chip.x
        y: chip.y + chip.height + 6
        padding: 6
        background: Rectangle {
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.94)
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.08)
        }

        Column {
            spacing: 2

            Repeater {
                model: root.choices

                Rectangle {
                    id: choice
                    required property var modelData
                    objectName: "chatNookTarget-" + modelData.id
                    width: Math.max(180, choiceText.implicitWidth + 20)
                    height: choiceText.implicitHeight + 12
                    radius: 8
                    color: choiceArea.containsMouse ? Qt.rgba(DesktopChatNookLook.accentC.r, DesktopChatNookLook.accentC.g,
                                                              DesktopChatNookLook.accentC.b, 0.18) : "transparent"

                    Text {
                        id: choiceText
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: choice.modelData.title
                        textFormat: Text.PlainText
                        font: PlumoraTypography.meta
                        color: PlumoraChrome.glassInkPrimary(false)
                    }

                    MouseArea {
                        id: choiceArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            targetList.close()
                            root.targetChosen(choice.modelData.id)
                        }
                    }
                    PlumoraFocusTarget {
                        name: choice.modelData.title
                        ringRadius: choice.radius
                        onActivated: {
                            targetList.close()
                            root.targetChosen(choice.modelData.id)
                        }
                    }
                }
            }
        }
    }

    Item {
        id: closeButton
        objectName: "chatNookCloseButton"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(1, 1, 1, closeArea.containsMouse ? 0.62 : 0.48)
        }

        PlumoraSymbol {
            anchors.centerIn: parent
            name: "xmark"
            pointSize: 9
            tint: PlumoraChrome.glassInkPrimary(false)
        }

        MouseArea {
            id: closeArea
            objectName: "chatNookCloseArea"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.closeRequested()
        }
        PlumoraFocusTarget {
            name: qsTr("Close chat")
            ringRadius: width / 2
            onActivated: root.closeRequested()
        }
    }
}
