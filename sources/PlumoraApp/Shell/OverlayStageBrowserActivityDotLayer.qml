import QtQuick
import Plumora.Browser
import Plumora.Shell

// The browser agent's dot beside the companion, a layer of the stage loaded by its address when it
// first shows.
Item {
    id: layer
    required property OverlayRoot overlay

    anchors.fill: parent

    DesktopBrowserActivityDot {
        readonly property point center: layer.overlay.parts.stageState
            ? layer.overlay.parts.stageState.browserActivityDotPosition : Qt.point(0, 0)

        session: layer.overlay.parts.browserAgent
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
