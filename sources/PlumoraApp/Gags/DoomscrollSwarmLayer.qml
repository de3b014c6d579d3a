pragma ComponentBehavior: Bound

import QtQuick
import Plumora.Desktop.Stage
import Plumora.Gags
import Plumora.Rendering

// The doomscroll swarm over the stage: the run's clones, built once when the layer shows, each
// entering with its backflip or walk, playing in place and running off, drawn at most 30 times a
// second. Every frame comes from the layer model; the layer takes no clicks.
Item {
    id: root

    // Handed in by the stage view.
    property DesktopCompanionStageState stageState: null
    property DoomscrollSwarmLayerModel model: null

    objectName: "doomscrollSwarmLayer"
    anchors.fill: parent
    enabled: false

    // Seconds since the entrances began, moved on by the timer.
    property real elapsed: 0

    // The stage hands its state in after the layer is made: the build waits for the sizes.
    readonly property size avatarSize: root.stageState ? root.stageState.avatarSize : Qt.size(0, 0)
    function showIfReady() {
        if (root.model)
            root.model.show(Qt.size(root.width, root.height), root.avatarSize)
    }
    onAvatarSizeChanged: root.showIfReady()
    onWidthChanged: root.showIfReady()
    onHeightChanged: root.showIfReady()
    Component.onCompleted: root.showIfReady()
    Component.onDestruction: {
        if (root.model)
            root.model.hide()
    }

    Connections {
        target: root.model
        function onBuiltChanged() {
            root.elapsed = root.model.elapsedNow()
        }
    }

    Timer {
        interval: 33
        repeat: true
        running: root.model !== null && root.model.memberCount > 0
        onTriggered: root.elapsed = root.model.elapsedNow()
    }

    Repeater {
        model: root.model ? root.model.memberCount : 0

        // Member 0 at the back, member 7 in front.
        NativeSpineCompanionView {
            id: clone
            required property int index
            readonly property doomscrollSwarmMemberView frame: root.model.memberView(clone.index, root.elapsed)

            objectName: "doomscrollSwarmMember" + clone.index
            z: clone.index
            visible: clone.frame.visible
            x: clone.frame.x
            y: clone.frame.y
            width: clone.frame.width
            height: clone.frame.height
            maximumFrameRate: 30
            viewUpdate: root.model.memberUpdate(clone.index, clone.frame.runningOff)
        }
    }
}
