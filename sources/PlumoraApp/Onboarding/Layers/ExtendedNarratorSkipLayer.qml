import QtQuick
import Plumora.Desktop.Stage

// The stage's narrator skip layer: the button centred 160 points below the stage's top, fading
// in, the one part of the narration that takes clicks. A press asks the stage to skip.
Item {
    id: layer

    // Set by the stage.
    property DesktopCompanionStageState stageState: null

    anchors.fill: parent

    DesktopInteractiveSurfaceView {
        id: surface
        objectName: "narratorSkipSurface"
        property real shown: 0
        width: skip.width
        height: skip.height
        x: (layer.width - width) / 2
        y: 160
        opacity: surface.shown
        Component.onCompleted: surface.shown = 1
        Behavior on shown {
            NumberAnimation { duration: 240 }
        }

        ExtendedNarratorSkipButton {
            id: skip
            onSkipRequested: {
                if (layer.stageState)
                    layer.stageState.narratorSkip()
            }
        }
    }
}
