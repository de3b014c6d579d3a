import QtQuick
import Plumora.Chat
import Plumora.Desktop.Interaction

// The docked chat nook as a layer of the desktop stage, loaded by its address: the nook over the
// composer, which the stage places.
DesktopChatNookOverlay {
    id: layer

    required property DesktopChatStageLayerModel model

    objectName: "desktopChatNook"
    nook: layer.model.nook
    composer: layer.model.composer
    browserAgent: layer.model.browserAgent
    composerPosition: layer.model.stageState.composerPosition
}
