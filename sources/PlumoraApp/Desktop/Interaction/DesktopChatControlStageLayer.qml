import QtQuick
import Plumora.Chat
import Plumora.Desktop.Interaction

// The chat composer beside the companion while the chat is open, as a layer of the desktop stage
// loaded by its address: placed where the stage puts it, dimmed and dragged through the nook.
DesktopChatComposerStageLayer {
    id: layer

    required property DesktopChatStageLayerModel model

    composer: layer.model.composer
    nook: layer.model.nook
    composerPosition: layer.model.stageState.composerPosition
}
