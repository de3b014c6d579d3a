import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Interaction
import Plumora.Shell

// The onboarding's card, centred on the point the stage keeps for it (beside a radial button,
// above the head or above the composer); a layer of the stage loaded by its address when it first
// shows.
Item {
    id: layer
    required property OverlayRoot overlay

    anchors.fill: parent

    DesktopOnboardingCoachmarkView {
        readonly property point center: layer.overlay.parts.stageState
            ? layer.overlay.parts.stageState.coachmarkPosition : Qt.point(width / 2, height / 2)

        look: layer.overlay.parts.onboardingCoachmark
        reduceMotion: PlumoraAccessibility.reduceMotion
        clock: layer.overlay.parts.onboardingCoachmark.viewClock
        x: center.x - width / 2
        y: center.y - height / 2
    }
}
