import QtQuick
import Plumora.Chat

// The desktop stage's layer of the chat composer: the composer placed with its bar centred on
// the stage's composer position (the corner the user dragged it to), dimmed and dragged through
// the docked nook when there is one.
Item {
    id: layer
    objectName: "desktopChatComposerLayer"

    // The composer part (DesktopChatComposerModel); nothing shows without one.
    property QtObject composer: null
    // The stage's computed state (composerPosition); without it the composer rests bottom right.
    property QtObject stageState: null
    // The docked nook's model (dimming, the chat's drag); may be none.
    property QtObject nook: null

    readonly property point barCenter: layer.stageState
        ? layer.stageState.composerPosition : Qt.point(layer.width - 210, layer.height - 50)

    Loader {
        active: layer.composer !== null
        x: layer.barCenter.x - 184
        // The bar is the bottom 40 points of the 172-point box.
        y: layer.barCenter.y + 20 - 172
        width: 368
        height: 172
        sourceComponent: DesktopChatComposerControl {
            id: control
            composer: layer.composer
            // Grows from 96 % at its bottom edge while it fades in.
            transformOrigin: Item.Bottom
            Component.onCompleted: appear.start()
            ParallelAnimation {
                id: appear
                NumberAnimation { target: control; property: "scale"; from: 0.96; to: 1; duration: 200; easing.type: Easing.OutCubic }
                NumberAnimation { target: control; property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
            }
            voiceChromeDimmed: layer.nook ? layer.nook.voiceChromeDimmed : false
            restingChromeDimmed: layer.nook ? layer.nook.restingChromeDimmed : false
            onChatDragChanged: translation => {
                if (layer.nook)
                    layer.nook.chatDragChanged(translation.width, translation.height)
            }
            onChatDragEnded: translation => {
                if (layer.nook)
                    layer.nook.commitDesktopChatDrag(translation.width, translation.height)
            }
        }
    }
}
