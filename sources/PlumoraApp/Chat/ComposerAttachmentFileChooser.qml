import QtQuick
import QtQuick.Dialogs
import Plumora.Chat

// The attach button's file chooser, open as soon as it is made. The composer control makes one
// per click, so QtQuick.Dialogs loads on the first attach rather than with the overlay at launch.
Item {
    id: root

    property DesktopChatComposerModel composer: null

    Component.onCompleted: dialog.open()

    FileDialog {
        id: dialog
        objectName: "composerAttachmentDialog"
        title: "Attach files"
        fileMode: FileDialog.OpenFiles
        onAccepted: root.composer.importFiles(dialog.selectedFiles)
    }
}
