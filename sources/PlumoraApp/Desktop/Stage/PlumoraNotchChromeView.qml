import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Stage
import Plumora.Rendering

// The black band over the notch: a notch-shaped shell, the companion peeking from one shoulder
// lane, and a black recess over the hardware notch's zone above the figure. The figure shows
// only inside the band and only beside the notch.
Item {
    id: root

    property NativeSpineSceneReference scene: null
    property QtObject host: null
    property string animationName: ""
    property bool animationLoops: true
    // Every track the model plays; in the notch its base track runs at the pack's notch time scale.
    property nativeSpinePlayback playback
    property url previewSource: ""
    property bool allowsMissingSceneFallback: true
    property string symbolName: "sparkles"
    property string peekState: "crown"
    property bool isSleeping: false
    property var framing: ({})
    // The slow bob of the figure.
    property real floatOffset: 0
    property string shoulder: "left"
    property real riseProgress: 0
    // The band's metrics (a map with "chromeWidth", "chromeHeight", "hiddenZoneWidth",
    // "hiddenZoneHeight", "mascotLaneWidth", "drawsCutoutRecess").
    property var layout: ({})
    // The figure's centre in the band.
    property real mascotCenterX: 0
    property real timelineTime: 0

    readonly property real chromeHeight: root.layout.chromeHeight ?? 30
    readonly property real mascotLaneWidth: root.layout.mascotLaneWidth ?? 74

    width: root.layout.chromeWidth ?? 340
    height: root.chromeHeight
    clip: true

    PlumoraNotchChromeShape {
        objectName: "notchShell"
        anchors.fill: parent
        topCornerRadius: 7
        bottomCornerRadius: 16
    }

    NotchPeekCompanionView {
        id: peek
        objectName: "notchPeekCompanion"
        visible: peek.picture !== "symbol"
        x: root.mascotCenterX - width / 2
        y: 0.34 * root.floatOffset + 0.5 * root.chromeHeight - 0.6 - height / 2
        scene: root.scene
        host: root.host
        animationName: root.animationName
        animationLoops: root.animationLoops
        playback: root.playback
        previewSource: root.previewSource
        allowsMissingSceneFallback: root.allowsMissingSceneFallback
        symbolName: root.symbolName
        peekState: root.peekState
        isSleeping: root.isSleeping
        framing: root.framing
        laneWidth: root.mascotLaneWidth
        chromeHeight: root.chromeHeight
        shoulder: root.shoulder
        riseProgress: root.riseProgress
        timelineTime: root.timelineTime
        nappingRevealVisibleHeightFraction: 0.95
        nappingRevealMaskWidthFraction: 0.9
    }

    // A symbol standing in for the figure has no head to peek with: the peek's window would show
    // its lower half under the band's top edge. It is drawn whole in the lane instead, rising
    // with the figure.
    PlumoraSymbol {
        objectName: "notchSymbol"
        visible: peek.picture === "symbol"
        name: root.symbolName
        tint: "white"
        pointSize: Math.max(12, root.chromeHeight - 10)
        x: root.mascotCenterX - width / 2
        y: (root.chromeHeight - height) / 2 + 0.34 * root.floatOffset + (1 - root.riseProgress) * root.chromeHeight
    }

    PlumoraNotchChromeShape {
        objectName: "notchCutoutRecess"
        visible: root.layout.drawsCutoutRecess ?? false
        width: root.layout.hiddenZoneWidth ?? 0
        height: Math.min(root.layout.hiddenZoneHeight ?? root.chromeHeight, root.chromeHeight)
        x: (root.width - width) / 2
        y: 0
        topCornerRadius: 8
        bottomCornerRadius: 18
    }
}
