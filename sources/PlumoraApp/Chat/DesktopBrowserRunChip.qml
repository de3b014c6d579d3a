import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem
import Plumora.ShellHosts

// "Researching…" under the chat's messages while the browser agent works, with a cross that
// stops the run. Only the cross takes clicks.
Item {
    id: root

    // A left click on the cross.
    signal cancel()

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8

    Rectangle {
        objectName: "browserRunChipCapsule"
        width: root.implicitWidth
        height: root.implicitHeight
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.45)

        Row {
            id: row

            x: 8
            y: 4
            spacing: 6

            PlumoraSymbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "globe"
                pointSize: PlumoraTypography.meta.pointSize
                tint: PlumoraChrome.busyTint
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Researching…"
                textFormat: Text.PlainText
                color: "white"
                font: PlumoraTypography.meta
            }

            Item {
                objectName: "browserRunChipStop"
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                OverlayInput.interactive: true

                PlumoraSymbol {
                    anchors.centerIn: parent
                    name: "xmark.circle.fill"
                    pointSize: PlumoraTypography.meta.pointSize
                    tint: Qt.rgba(1, 1, 1, 0.7)
                }

                MouseArea {
                    id: stopArea

                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    hoverEnabled: true
                    onClicked: mouse => {
                        if (mouse.button === Qt.LeftButton)
                            root.cancel();
                    }
                    ToolTip.visible: stopArea.containsMouse
                    ToolTip.delay: 500
                    ToolTip.text: "Stop researching"
                }
            }
        }
    }
}
