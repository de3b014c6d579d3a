import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Interaction
import Plumora.Desktop.Stage

// The onboarding's card as a layer of the stage, centred on the point the stage keeps for it
// (beside a radial button, above the head or above the composer); loaded by its address when it
// first shows.
Item {
    id: layer

    // Handed in by the stage view.
    property DesktopCompanionStageState stageState: null
    property DesktopOnboardingCoachmarkLook model: null

    anchors.fill: parent

    DesktopOnboardingCoachmarkView {
        readonly property point center: layer.stageState
            ? layer.stageState.coachmarkPosition : Qt.point(width / 2, height / 2)

        look: layer.model
        reduceMotion: PlumoraAccessibility.reduceMotion
        clock: layer.model ? layer.model.viewClock : null
        x: center.x - width / 2
        y: center.y - height / 2
    }
}
