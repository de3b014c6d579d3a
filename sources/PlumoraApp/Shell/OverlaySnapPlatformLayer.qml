import QtQuick
import Plumora.Desktop.Locomotion
import Plumora.Shell

// The snap platforms drawn while the companion is dragged, loaded by its address at the first drag.
Item {
    id: layer
    required property OverlayRoot overlay

    SnapPlatformDebugOverlay {
        readonly property rect viewport: layer.overlay.parts.stageState
            ? layer.overlay.parts.stageState.stageViewport : Qt.rect(0, 0, layer.width, layer.height)
        x: viewport.x
        y: viewport.y
        width: viewport.width
        height: viewport.height
        stage: layer.overlay.parts.stageModel
        avatarSize: layer.overlay.parts.stageState ? layer.overlay.parts.stageState.avatarSize : Qt.size(0, 0)
        renderSeconds: layer.overlay.parts.stageState ? layer.overlay.parts.stageState.renderSeconds
                                                      : layer.overlay.renderSeconds
    }
}
