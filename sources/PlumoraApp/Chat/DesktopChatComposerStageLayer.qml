import QtQuick
import Plumora.Chat
import Plumora.Desktop.Stage

// The desktop stage's layer of the chat composer: the composer placed with its bar centred on
// the stage's composer position (the corner the user dragged it to), dimmed and dragged through
// the docked nook when there is one.
Item {
    id: stageLayer
    objectName: "desktopChatComposerLayer"

    // The composer part; nothing shows without one.
    property DesktopChatComposerModel composer: null
    // The stage's computed state (composerPosition); without it the composer rests bottom right.
    property DesktopCompanionStageState stageState: null
    // The docked nook's model (dimming, the chat's drag); may be none.
    property DesktopChatNookModel nook: null

    readonly property point barCenter: stageLayer.stageState
        ? stageLayer.stageState.composerPosition : Qt.point(stageLayer.width - 210, stageLayer.height - 50)

    Loader {
        active: stageLayer.composer !== null
        x: stageLayer.barCenter.x - 184
        // The bar is the bottom 40 points of the 172-point box.
        y: stageLayer.barCenter.y + 20 - 172
        width: 368
        height: 172
        // Qt 6.4's Loader refuses bound components, and its lint takes outer ids only in bound ones.
        // qmllint disable unqualified
        sourceComponent: DesktopChatComposerControl {
            id: control
            composer: stageLayer.composer
            // Grows from 96 % at its bottom edge while it fades in.
            transformOrigin: Item.Bottom
            Component.onCompleted: appear.start()
            ParallelAnimation {
                id: appear
                NumberAnimation { target: control; property: "scale"; from: 0.96; to: 1; duration: 200; easing.type: Easing.OutCubic }
                NumberAnimation { target: control; property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
            }
            voiceChromeDimmed: stageLayer.nook ? stageLayer.nook.voiceChromeDimmed : false
            restingChromeDimmed: stageLayer.nook ? stageLayer.nook.restingChromeDimmed : false
            onChatDragChanged: translation => {
                if (stageLayer.nook)
                    stageLayer.nook.chatDragChanged(translation.width, translation.height)
            }
            onChatDragEnded: translation => {
                if (stageLayer.nook)
                    stageLayer.nook.commitDesktopChatDrag(translation.width, translation.height)
            }
        }
        // qmllint enable unqualified
    }
}
