import QtQuick
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Developer

// The "Diagnostics" card: where this launch's journal is kept, the note of an unexpected end of
// the launch before, and the tiles that show the journal's folder and export a support bundle
// through a save dialog.
PlumoraRoutePanelCard {
    id: diagnostics
    objectName: "developerDiagnosticsCard"

    required property PlumoraMenuSurface surface
    required property DeveloperDiagnosticsCardModel card

    readonly property GlassTheme theme: surface.theme
    readonly property MenuRoutingModel menu: surface.menu

    Column {
        width: parent.width
        spacing: 12

        Column {
            width: parent.width
            spacing: 4

            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: "Diagnostics"
                font: PlumoraTypography.headline
                color: diagnostics.theme.primaryText
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: "Keep session logs and export a support bundle."
                font: PlumoraTypography.caption
                color: diagnostics.theme.secondaryText
                wrapMode: Text.Wrap
            }
        }
        PlumoraMenuPanelDivider {
            visible: diagnostics.card.hasRecoveryMessage
            width: parent.width
            sharedRows: diagnostics.menu.sharedRows
        }
        Text {
            objectName: "diagnosticsRecoveryMessage"
            visible: diagnostics.card.hasRecoveryMessage
            width: parent.width
            textFormat: Text.PlainText
            text: diagnostics.card.recoveryMessage
            font: PlumoraTypography.micro
            color: diagnostics.theme.secondaryText
            wrapMode: Text.Wrap
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: diagnostics.menu.sharedRows
        }
        // Selectable so that it can be copied; two lines at most.
        TextEdit {
            id: folderPath
            objectName: "diagnosticsFolderPath"
            width: parent.width
            height: Math.min(contentHeight, 2 * pathMetrics.lineSpacing)
            clip: true
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            text: diagnostics.card.folderPath
            font: PlumoraTypography.micro
            color: diagnostics.theme.secondaryText
            selectionColor: PlumoraChrome.accentA
            wrapMode: TextEdit.WrapAnywhere

            FontMetrics {
                id: pathMetrics
                font: folderPath.font
            }
        }
        PlumoraMenuActionGrid {
            width: parent.width

            PlumoraActionTile {
                objectName: "dev.diagnostics.reveal"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "folder"
                label: "Reveal Folder"
                caption: "Open the diagnostics directory"
                dark: diagnostics.theme.dark
                onActivated: diagnostics.card.actions.revealFolder()
            }
            PlumoraActionTile {
                objectName: "dev.diagnostics.export"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "square.and.arrow.up"
                label: "Export Bundle"
                caption: diagnostics.card.exportCaption
                dark: diagnostics.theme.dark
                onActivated: diagnostics.card.actions.beginExport()
            }
        }
    }

    PlumoraDiagnosticsExportDialog {
        enabled: diagnostics.enabled
        actions: diagnostics.card.actions
        surfaceState: diagnostics.menu.surfaceState
    }
}
