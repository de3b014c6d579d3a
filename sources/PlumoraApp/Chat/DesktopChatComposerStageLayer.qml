import QtQuick
import Plumora.Chat

// The desktop stage's layer of the chat composer: the composer placed with its bar centred on
// the stage's composer position (the corner the user dragged it to), dimmed and dragged through
// the docked nook when there is one.
Item {
    id: stageLayer
    objectName: "desktopChatComposerLayer"

    // The composer part; nothing shows without one.
    property DesktopChatComposerModel composer: null
    // Where the stage centres the composer's bar (the corner the user dragged it to); without a
    // stage it rests bottom right.
    property point composerPosition: Qt.point(stageLayer.width - 210, stageLayer.height - 50)
    // The docked nook's model (dimming, the chat's drag); may be none.
    property DesktopChatNookModel nook: null

    readonly property point barCenter: stageLayer.composerPosition

    onComposerChanged: control.follow()

    // The composer, made by its address so that its views and what they import load with the
    // first chat rather than with the stage at launch.
    Loader {
        id: control

        function follow() {
            if (stageLayer.composer === null)
                control.source = ""
            else if (control.item === null)
                control.setSource("DesktopChatComposerStageControl.qml", { "stageLayer": stageLayer })
        }

        x: stageLayer.barCenter.x - 184
        // The bar is the bottom 40 points of the 172-point box.
        y: stageLayer.barCenter.y + 20 - 172
        width: 368
        height: 172
        Component.onCompleted: control.follow()
    }
}
