import QtQuick
import Plumora.Chat

// The attachments above the composer bar, one chip each, scrolling sideways when they do not fit.
Flickable {
    id: strip

    required property DesktopChatComposerModel composer

    implicitWidth: Math.min(368, chips.implicitWidth + 32)
    implicitHeight: chips.implicitHeight
    contentWidth: chips.implicitWidth + 32
    contentHeight: chips.implicitHeight
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Row {
        id: chips
        x: 16
        spacing: 6

        Repeater {
            model: strip.composer.attachments

            ComposerAttachmentChip {
                objectName: "attachmentChip"
                onRemoveRequested: id => strip.composer.removeAttachment(id)
            }
        }
    }
}
