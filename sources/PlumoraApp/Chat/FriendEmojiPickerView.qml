pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem
import Plumora.Chat

// The glass panel over the composer's corner that sends a companion emoji to a friend.
Item {
    id: panel

    required property FriendEmojiPicker picker
    // The cooldown ring's track; the panel's card passes the ink for its glass depth.
    property color trackInk: Qt.rgba(1, 1, 1, 0.16)

    implicitWidth: column.implicitWidth + 16
    implicitHeight: column.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.36)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.32)

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Qt.rgba(PlumoraChrome.accentA.r, PlumoraChrome.accentA.g, PlumoraChrome.accentA.b, 0.16)
        }
    }

    Column {
        id: column
        x: 8
        y: 8
        spacing: 4

        Row {
            spacing: 6
            width: Math.max(implicitWidth, column.width)

            PlumoraSymbol {
                name: "face.smiling"
                tint: PlumoraChrome.accentA
                pointSize: 9
                anchors.verticalCenter: parent.verticalCenter
            }

            Text {
                objectName: "emojiPickerHeader"
                text: panel.picker.headerText
                textFormat: Text.PlainText
                font: PlumoraTypography.micro
                color: PlumoraChrome.glassInkSecondary(false)
                anchors.verticalCenter: parent.verticalCenter
            }

            Item {
                objectName: "emojiCooldownRing"
                visible: panel.picker.coolingDown
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter

                Canvas {
                    anchors.fill: parent
                    property real progress: Math.max(0, panel.picker.cooldownProgress)
                    property color track: panel.trackInk
                    onProgressChanged: requestPaint()
                    onTrackChanged: requestPaint()
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.lineWidth = 2
                        ctx.strokeStyle = panel.trackInk
                        ctx.beginPath()
                        ctx.arc(9, 9, 8, 0, 2 * Math.PI)
                        ctx.stroke()
                        ctx.strokeStyle = PlumoraChrome.accentA
                        ctx.lineCap = "round"
                        ctx.beginPath()
                        ctx.arc(9, 9, 8, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * progress)
                        ctx.stroke()
                    }
                }
            }

            Text {
                objectName: "emojiPickerStatus"
                visible: text !== ""
                text: panel.picker.statusText
                textFormat: Text.PlainText
                font: PlumoraTypography.micro
                color: PlumoraChrome.glassInkSecondary(false)
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Text {
            objectName: "emojiPickerHelp"
            visible: text !== ""
            width: column.width
            text: panel.picker.helpText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: PlumoraTypography.micro
            color: PlumoraChrome.glassInkSecondary(false)
        }

        Repeater {
            model: panel.picker.rows

            Row {
                id: emojiRow
                required property var modelData
                spacing: 2

                Repeater {
                    model: emojiRow.modelData

                    Rectangle {
                        id: emojiButton
                        required property var modelData
                        objectName: "emojiButton_" + modelData.id
                        width: 28
                        height: 28
                        radius: 6
                        color: Qt.rgba(1, 1, 1, 0.28)

                        Text {
                            anchors.centerIn: parent
                            text: emojiButton.modelData.symbol
                            textFormat: Text.PlainText
                            font.pixelSize: 16
                            opacity: panel.picker.sendEnabled ? 1 : 0.4
                        }

                        MouseArea {
                            id: emojiPointer
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: panel.picker.sendEmoji(emojiButton.modelData.id)
                        }
                        PlumoraFocusTarget {
                            enabled: panel.picker.sendEnabled
                            name: emojiButton.modelData.title
                            description: emojiButton.modelData.tooltip
                            ringRadius: emojiButton.radius
                            onActivated: panel.picker.sendEmoji(emojiButton.modelData.id)
                        }

                        ToolTip.visible: emojiPointer.containsMouse
                        ToolTip.text: emojiButton.modelData.tooltip
                    }
                }
            }
        }
    }
}
