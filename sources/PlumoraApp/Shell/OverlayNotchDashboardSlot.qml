import QtQuick
import Plumora.Desktop.Stage
import Plumora.Shell

// The overlay root's notch dashboard slot, loaded by its address while the slot is mounted.
NotchOverlayDashboardView {
    required property OverlayRoot overlay

    dashboard: overlay.parts.notchDashboard
    suppressionPreviewSource: overlay.parts.notchDashboard ? overlay.parts.notchDashboard.suppressionPreviewSource : ""
    companionStage: overlay.parts.companionStage
    host: overlay.parts.companionStage
    renderSeconds: overlay.parts.stageState ? overlay.parts.stageState.renderSeconds : overlay.renderSeconds
    sleepZTrigger: overlay.parts.progressionDisplay ? overlay.parts.progressionDisplay.notchSleepZFloatTrigger : 0
    burstSource: overlay.parts.sleepZBursts
}
