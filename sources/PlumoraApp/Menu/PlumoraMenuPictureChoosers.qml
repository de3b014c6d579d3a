import QtQuick
import QtQuick.Dialogs
import Plumora.Menu

// The panel's picture choosers: a profile photo and an image for the feedback, each opened when
// the surface's state asks for it (already asked once this is made, or later).
Item {
    id: choosers

    required property MenuSurfaceState surfaceState
    required property MenuSurfaceLifecycle lifecycle

    Component.onCompleted: {
        if (choosers.surfaceState.avatarImporterPresented)
            avatarImporter.open()
        if (choosers.surfaceState.bugReportAttachmentImporterPresented)
            bugReportAttachmentImporter.open()
    }

    Connections {
        target: choosers.surfaceState
        function onAvatarImporterPresentedChanged() {
            if (choosers.surfaceState.avatarImporterPresented)
                avatarImporter.open()
        }
        function onBugReportAttachmentImporterPresentedChanged() {
            if (choosers.surfaceState.bugReportAttachmentImporterPresented)
                bugReportAttachmentImporter.open()
        }
    }

    FileDialog {
        id: avatarImporter
        objectName: "avatarImporter"
        title: "Choose a picture"
        fileMode: FileDialog.OpenFile
        // The person's pictures, not the folder the program happened to start in.
        currentFolder: choosers.surfaceState.picturesFolder
        nameFilters: ["Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.heic *.tif *.tiff)"]
        onAccepted: {
            choosers.surfaceState.avatarImporterPresented = false
            choosers.lifecycle.handleAvatarImportResult(selectedFile)
        }
        onRejected: {
            choosers.surfaceState.avatarImporterPresented = false
            choosers.lifecycle.handleAvatarImportFailure("", true)
        }
    }

    FileDialog {
        id: bugReportAttachmentImporter
        objectName: "bugReportAttachmentImporter"
        title: "Attach an image"
        fileMode: FileDialog.OpenFile
        currentFolder: avatarImporter.currentFolder
        nameFilters: avatarImporter.nameFilters
        onAccepted: {
            choosers.surfaceState.bugReportAttachmentImporterPresented = false
            choosers.lifecycle.handleBugReportAttachmentImportResult([selectedFile])
        }
        // Closing the picker without a choice leaves the feedback as it was.
        onRejected: choosers.surfaceState.bugReportAttachmentImporterPresented = false
    }
}
