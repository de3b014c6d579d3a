import QtQuick
import Plumora.Desktop.Locomotion
import Plumora.Desktop.Stage

// The snap platforms as a child of the overlay root, loaded by its address at the first drag and
// kept.
Item {
    id: layer
    required property DesktopStageModel model
    // Handed in by the root once the file is loaded.
    property DesktopCompanionStageState stageState: null

    SnapPlatformDebugOverlay {
        readonly property rect viewport: layer.stageState ? layer.stageState.stageViewport
                                                          : Qt.rect(0, 0, layer.width, layer.height)
        x: viewport.x
        y: viewport.y
        width: viewport.width
        height: viewport.height
        stage: layer.model
        avatarSize: layer.stageState ? layer.stageState.avatarSize : Qt.size(0, 0)
        renderSeconds: layer.stageState ? layer.stageState.renderSeconds : 0
    }
}
