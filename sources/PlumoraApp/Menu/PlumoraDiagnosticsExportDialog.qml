import QtQuick
import QtQuick.Dialogs
import Plumora.Menu

// The save dialog of a diagnostics export, opened while the surface's state says so. Only the
// copy a person uses opens it: the panel's disabled measuring copy of a page holds one too.
Item {
    id: host

    required property MenuDiagnosticsExport actions
    required property MenuSurfaceState surfaceState

    FileDialog {
        id: exporter
        objectName: "diagnosticsExporter"
        title: "Export Diagnostics"
        fileMode: FileDialog.SaveFile
        acceptLabel: "Save"
        nameFilters: ["Zip archives (*.zip)"]
        defaultSuffix: "zip"
        onAccepted: host.actions.finishExport(exporter.selectedFile)
        onRejected: host.actions.finishExport("")
    }

    // A page taken down with its dialog open ends the export as a cancel, so the panel is not
    // left thinking a dialog covers it.
    Component.onDestruction: if (host.enabled && host.surfaceState.diagnosticsExporterPresented)
                                 host.actions.finishExport("")

    Connections {
        enabled: host.enabled
        target: host.surfaceState
        function onDiagnosticsExporterPresentedChanged() {
            if (!host.surfaceState.diagnosticsExporterPresented)
                return
            exporter.currentFolder = host.actions.proposedExportFolder()
            exporter.selectedFile = host.actions.proposedExportFile()
            exporter.open()
        }
    }
}
