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
    required property string shownName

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
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            image: chip.thumbnail
        }

        PlumoraSymbol {
            visible: !chip.hasThumbnail
            name: "paperclip"
            tint: PlumoraChrome.glassInkPrimary(false)
            pointSize: 9
            anchors.verticalCenter: parent.verticalCenter
        }

        Text {
            objectName: "attachmentName"
            text: chip.shownName
            textFormat: Text.PlainText
            font: PlumoraTypography.micro
            color: PlumoraChrome.glassInkPrimary(false)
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
                tint: PlumoraChrome.glassInkSecondary(false)
                pointSize: 11
            }

            MouseArea {
                anchors.fill: parent
                onClicked: chip.removeRequested(chip.attachmentID)
            }
        }
    }
}
