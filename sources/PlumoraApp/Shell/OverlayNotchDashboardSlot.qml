import QtQuick
import Plumora.Desktop.Stage
import Plumora.Nook
import Plumora.Shell

// The overlay root's notch dashboard slot, loaded by its address while the slot is mounted.
NotchOverlayDashboardView {
    id: slot
    required property OverlayRoot overlay

    dashboard: overlay.parts.notchDashboard
    suppressionPreviewSource: overlay.parts.notchDashboard ? overlay.parts.notchDashboard.suppressionPreviewSource : ""
    companionStage: overlay.parts.companionStage
    host: overlay.parts.companionStage
    renderSeconds: overlay.parts.stageState ? overlay.parts.stageState.renderSeconds : overlay.renderSeconds
    sleepZTrigger: overlay.parts.progressionDisplay ? overlay.parts.progressionDisplay.notchSleepZFloatTrigger : 0
    burstSource: overlay.parts.sleepZBursts
    nookSurface: overlay.parts.nookOverlay ? nookComponent : null

    // The companion in its room, in the band's place. The dashboard loads it from its own file,
    // and Qt 6.4's Loader refuses components bound to this one, so their ids are reached unbound,
    // which its lint cannot follow.
    // qmllint disable unqualified
    Component {
        id: nookComponent

        PlumoraNookOverlaySurface {
            overlay: slot.overlay.parts.nookOverlay
            arriving: slot.frame !== null && slot.frame.arrivingInNotch
            notchBoxWidth: slot.layout.hiddenZoneWidth ?? 200
            notchBoxHeight: slot.layout.hiddenZoneHeight ?? 24
            hasHardwareNotch: slot.layout.hasHardwareNotch ?? false
            trueNotchWidth: slot.layout.trueNotchWidth ?? 0
            trueNotchHeight: slot.layout.trueNotchHeight ?? 0
            onPrimaryClicked: slot.dashboard.handlePrimaryTap()
            onSecondaryClicked: slot.dashboard.handleSecondaryTap()
            companion: CompanionFigureView {
                scene: slot.figureScene
                host: slot.host
                animationName: slot.overlay.parts.nookOverlay.companionAnimation.animationName
                animationLoops: slot.overlay.parts.nookOverlay.companionAnimation.animationLoops
                previewSource: slot.companionStage ? slot.companionStage.previewSource : ""
                symbolName: slot.companionStage ? slot.companionStage.previewSymbolName : "sparkles"
                timelineTime: slot.renderSeconds
                usesInternalPlaybackClock: true
                facing: "left"
            }
        }
    }
    // qmllint enable unqualified
}
