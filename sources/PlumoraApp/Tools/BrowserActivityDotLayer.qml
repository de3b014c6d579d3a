import QtQuick
import Plumora.Browser
import Plumora.Desktop.Stage

// The browser agent's dot beside the companion, a layer of the stage: it follows the place the
// stage gives it with a spring.
Item {
    id: layer

    // Handed in by the stage view.
    property DesktopCompanionStageState stageState: null
    required property BrowserAgentSession model

    anchors.fill: parent

    DesktopBrowserActivityDot {
        readonly property point center: layer.stageState ? layer.stageState.browserActivityDotPosition
                                                         : Qt.point(0, 0)

        session: layer.model
        x: center.x - width / 2
        y: center.y - height / 2

        Behavior on x {
            SpringAnimation { spring: 6; damping: 0.84 }
        }
        Behavior on y {
            SpringAnimation { spring: 6; damping: 0.84 }
        }
    }
}
