import QtQuick
import Plumora.Desktop.Stage
import Plumora.Shell

// The overlay root's activation banner slot, loaded by its address while the slot is mounted.
CompanionActivationBannerView {
    id: banner
    required property OverlayRoot overlay

    objectName: "activationBanner"
    message: overlay.parts.placement ? overlay.parts.placement.activationBannerMessage : ""
    placement: overlay.parts.companionStage ? overlay.parts.companionStage.activePlacement : "desktop"
    renderSeconds: overlay.parts.stageState ? overlay.parts.stageState.renderSeconds : overlay.renderSeconds
    // The banner starts now, on the render clock, even when the clock was resting; a banner for the
    // next companion starts again.
    animationStartedAt: overlay.parts.stageState ? overlay.parts.stageState.startTimedLook(4) : -1
    onMessageChanged: {
        if (banner.overlay.parts.stageState)
            banner.animationStartedAt = banner.overlay.parts.stageState.startTimedLook(4)
    }
}
