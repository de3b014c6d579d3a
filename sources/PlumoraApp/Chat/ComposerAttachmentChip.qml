import QtQuick
import Plumora.DesignSystem
import Plumora.Chat

// One attachment above the composer bar: its picture or a paperclip, its name, and a button that
// removes it.
Rectangle {
    id: chip

    required property string attachmentID
    required property string name
    required property var thumbnail
    required property bool hasThumbnail

    signal removeRequested(string attachmentID)

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    radius: height / 2
    color: Qt.rgba(PlumoraChrome.accentA.r, PlumoraChrome.accentA.g, PlumoraChrome.accentA.b, 0.18)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.5)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        ComposerAttachmentThumbnail {
            objectName: "attachmentThumbnail"
            visible: chip.hasThumbnail
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            image: chip.thumbnail
        }

        PlumoraSymbol {
            visible: !chip.hasThumbnail
            name: "paperclip"
            tint: Qt.rgba(0.06, 0.08, 0.14, 0.9)
            pointSize: 12
            anchors.verticalCenter: parent.verticalCenter
        }

        Text {
            objectName: "attachmentName"
            text: chip.name
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            width: Math.min(implicitWidth, 140)
            font: PlumoraTypography.meta
            color: Qt.rgba(0.06, 0.08, 0.14, 0.92)
            anchors.verticalCenter: parent.verticalCenter
        }

        Item {
            objectName: "attachmentRemoveButton"
            width: 14
            height: 14
            anchors.verticalCenter: parent.verticalCenter

            Accessible.role: Accessible.Button
            Accessible.name: "Remove " + chip.name

            PlumoraSymbol {
                anchors.centerIn: parent
                name: "xmark.circle.fill"
                tint: Qt.rgba(0.06, 0.08, 0.14, 0.7)
                pointSize: 13
            }

            MouseArea {
                anchors.fill: parent
                onClicked: chip.removeRequested(chip.attachmentID)
            }
        }
    }
}
