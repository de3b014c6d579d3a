import QtQuick
import Plumora.Chat

// The composer of DesktopChatComposerStageLayer, which makes it by its address when the layer has
// a composer: it grows in, and its drags move the docked nook.
DesktopChatComposerControl {
    id: control

    required property DesktopChatComposerStageLayer stageLayer

    composer: control.stageLayer.composer
    // Grows from 96 % at its bottom edge while it fades in.
    transformOrigin: Item.Bottom
    Component.onCompleted: appear.start()
    ParallelAnimation {
        id: appear
        NumberAnimation { target: control; property: "scale"; from: 0.96; to: 1; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { target: control; property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    voiceChromeDimmed: control.stageLayer.nook ? control.stageLayer.nook.voiceChromeDimmed : false
    restingChromeDimmed: control.stageLayer.nook ? control.stageLayer.nook.restingChromeDimmed : false
    onChatDragChanged: translation => {
        if (control.stageLayer.nook)
            control.stageLayer.nook.chatDragChanged(translation.width, translation.height)
    }
    onChatDragEnded: translation => {
        if (control.stageLayer.nook)
            control.stageLayer.nook.commitDesktopChatDrag(translation.width, translation.height)
    }
}
