import QtQuick
import Plumora.Desktop.Stage
import Plumora.Nook
import Plumora.Progression

// The notch dashboard as a child of the overlay root, loaded by its address while it is mounted.
NotchOverlayDashboardView {
    id: slot
    required property NotchDashboardLayerModel model
    // Handed in by the root once the file is loaded.
    property DesktopCompanionStageState stageState: null

    dashboard: slot.model.dashboard
    suppressionPreviewSource: slot.model.dashboard.suppressionPreviewSource
    companionStage: slot.model.scene
    host: slot.model.scene
    renderSeconds: slot.stageState ? slot.stageState.renderSeconds : 0
    sleepZTrigger: slot.model.progressionDisplay.notchSleepZFloatTrigger
    burstSource: slot.model.sleepZBursts
    nookSurface: nookComponent

    // The companion in its room, in the band's place. The dashboard loads it from its own file,
    // and Qt 6.4's Loader refuses components bound to this one, so their ids are reached unbound,
    // which its lint cannot follow.
    // qmllint disable unqualified
    Component {
        id: nookComponent

        PlumoraNookOverlaySurface {
            overlay: slot.model.nook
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
                animationName: slot.model.nook.companionAnimation.animationName
                animationLoops: slot.model.nook.companionAnimation.animationLoops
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
