import QtQuick
import Plumora.Desktop.Stage
import Plumora.Onboarding

// The stage's narrator skip layer: the button centred 160 points below the stage's top, fading
// in, the one part of the narration that takes clicks. A press skips the narration.
Item {
    id: layer

    // Handed in by the stage view.
    property DesktopCompanionStageState stageState: null
    property OnboardingNarratorControls model: null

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
                if (layer.model)
                    layer.model.skip()
            }
        }
    }
}
