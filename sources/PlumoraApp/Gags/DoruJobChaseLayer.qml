import QtQuick
import Plumora.Desktop.Stage
import Plumora.Gags

// The job chase's pursuer: the pack's picture sliding along the stage floor from one edge to the
// other while the companion flees. It fills its overlay row, takes no clicks and is redrawn at
// most 30 times a second.
Item {
    id: root

    property DoruJobChaseSession model: null
    property DesktopCompanionStageState stageState: null
    // How high the Dock stands above the stage's bottom. The stage's floor is already the top
    // of the desktop's panels, so the picture stands on it.
    property real dockHeight: 0

    // Moves on with every redraw, so the frame below is asked again.
    property int tick: 0
    readonly property rect stage: root.stageState ? root.stageState.stageViewport : Qt.rect(0, 0, root.width, root.height)
    readonly property rect frame: root.tick >= 0 && root.model !== null
        ? root.model.chaseFrame(Qt.size(root.stage.width, root.stage.height), root.dockHeight)
        : Qt.rect(0, 0, 0, 0)

    anchors.fill: parent
    enabled: false

    Timer {
        interval: 33
        repeat: true
        running: root.model !== null && root.model.chasing
        onTriggered: root.tick++
    }

    Item {
        x: root.stage.x
        y: root.stage.y
        width: root.stage.width
        height: root.stage.height

        Image {
            objectName: "doruJobChasePicture"
            x: root.frame.x
            y: root.frame.y
            width: root.frame.width
            height: root.frame.height
            source: root.model !== null ? root.model.chaseImageSource : ""
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            visible: root.model !== null && root.model.chasing
        }
    }
}
