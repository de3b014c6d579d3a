import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Stage
import Plumora.Onboarding

// The stage's narrator subtitle layer: the bar centred 96 points below the stage's top, sliding
// down from the top edge as it fades in. No clicks.
Item {
    id: layer

    // Handed in by the stage view.
    property DesktopCompanionStageState stageState: null
    property OnboardingNarratorControls model: null

    anchors.fill: parent
    enabled: false

    // The desktop overlays' glass: the reduce-transparency setting and their contrast floor.
    GlassTheme {
        id: glass
        reduceTransparency: PlumoraAccessibility.reduceTransparency
        minimumContrastTransition: 0.84
    }

    ExtendedNarratorSubtitleBar {
        id: bar
        property real shown: 0
        theme: glass
        text: layer.model ? layer.model.line : ""
        maximumWidth: layer.stageState ? layer.stageState.narratorSubtitleMaximumWidth : layer.width - 32
        x: (layer.width - width) / 2
        y: 96 - (1 - bar.shown) * (96 + height)
        opacity: bar.shown
        Component.onCompleted: bar.shown = 1
        Behavior on shown {
            NumberAnimation { duration: 320; easing.type: Easing.OutCubic }
        }
    }
}
