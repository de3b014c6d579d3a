import QtQuick
import Plumora.Gags
import Plumora.Rendering

// The giant of the giant peek: a copy of the companion 3.2 times its size standing on the stage
// floor, mostly beyond one screen edge and leaning in, looping the sigma clip on its own clock
// at most 30 times a second. It builds no hit mask and takes no clicks.
Item {
    id: root

    property DoruPeekSession peek: null
    // The figure's size on the stage.
    property size avatarSize: Qt.size(0, 0)

    readonly property bool shown: root.peek !== null && root.peek.peeking
    readonly property rect frame: root.shown ? root.peek.giantFrame(root.avatarSize, Qt.size(root.width, root.height))
                                             : Qt.rect(0, 0, 0, 0)

    anchors.fill: parent
    enabled: false
    visible: root.shown

    NativeSpineCompanionView {
        objectName: "doruPeekGiant"
        x: root.frame.x
        y: root.frame.y
        width: root.frame.width
        height: root.frame.height
        maximumFrameRate: 30
        viewUpdate: ({
            "scene": root.shown ? root.peek.giantScene : null,
            "animationName": root.shown ? root.peek.sigmaClipName : "",
            "animationLoops": true,
            "timelineTime": 0,
            "facing": root.shown && root.peek.peekSide === "left" ? "right" : "left",
            "renderBoundsMode": "model",
            "usesInternalPlaybackClock": true,
            "crossfadesAnimationChanges": false,
            "buildsLiveHitMask": false
        })
    }
}
