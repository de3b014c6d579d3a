import QtQuick
import Plumora.Desktop.Interaction

// The radial action menu round the companion as a layer of the desktop stage, loaded by its
// address: the buttons where the stage puts them, the chat button behind the composer, and the
// camera button only while there is a camera.
DesktopRadialControlsLayer {
    id: layer

    required property DesktopRadialControlsStageLayerModel model

    interaction: layer.model.interaction
    stageState: layer.model.stageState
    chatComposer: layer.model.chatComposer
    cursorAttentionTracker: layer.model.cursorAttentionTracker
    cameraAvailable: layer.model.cameraAvailable
    onCameraRequested: layer.model.openCamera()
}
