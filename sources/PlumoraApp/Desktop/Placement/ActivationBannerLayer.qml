import QtQuick
import Plumora.Desktop.Placement
import Plumora.Desktop.Stage

// The activation banner as a child of the overlay root, loaded by its address while it is
// mounted.
CompanionActivationBannerView {
    id: banner
    required property ActivationBannerLayerModel model
    // Handed in by the root once the file is loaded.
    property DesktopCompanionStageState stageState: null

    objectName: "activationBanner"
    message: banner.model.placement.activationBannerMessage
    placement: banner.model.scene.activePlacement
    renderSeconds: banner.stageState ? banner.stageState.renderSeconds : 0
    // The banner starts on the render clock once the stage state is handed in, even when the clock
    // was resting; a banner for the next companion starts again.
    onStageStateChanged: banner.start()
    onMessageChanged: banner.start()

    function start(): void {
        if (banner.stageState)
            banner.animationStartedAt = banner.stageState.startTimedLook(4)
    }
}
