import QtQuick
import Plumora.Desktop.Stage
import Plumora.Rendering

// The companion peeking out of the notch band: the usual figure, mirrored on the left shoulder,
// sunk by how far it has yet to rise, and cut by a soft-edged window at the top whose size
// follows how much the companion shows (crown, peek, speaking, or asleep).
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
    // "crown", "peek" or "speaking"; asleep wins over it.
    property string peekState: "crown"
    property bool isSleeping: false
    // The pack's notch framing (a map as NotchLook reads it); empty takes the default.
    property var framing: ({})
    property real laneWidth: 74
    property real chromeHeight: 30
    // "left" or "right", and how far the figure has risen (0...1).
    property string shoulder: "left"
    property real riseProgress: 0
    property real timelineTime: 0
    property real nappingRevealVisibleHeightFraction: 0
    property real nappingRevealMaskWidthFraction: 0

    readonly property var geometry: NotchLook.peek(root.peekState, root.isSleeping, root.framing, root.laneWidth,
                                                   root.chromeHeight, root.shoulder, root.riseProgress,
                                                   root.animationName, root.nappingRevealVisibleHeightFraction,
                                                   root.nappingRevealMaskWidthFraction)
    readonly property real figureWidth: root.framing.figureWidth ?? 168
    readonly property real figureHeight: root.framing.figureHeight ?? 188
    // What the figure draws: "scene", "preview", "symbol" or nothing.
    readonly property string picture: figure.picture

    width: root.laneWidth + 72
    height: root.chromeHeight + 34
    clip: true

    // The head-reveal window: the opening, then a feather fading the figure out below it.
    StageEffect {
        id: window
        objectName: "notchPeekWindow"
        anchors.fill: parent
        masked: true
        maskRect: Qt.rect((root.width - root.geometry.maskWidth) / 2, 0, root.geometry.maskWidth,
                          root.geometry.visibleHeight + root.geometry.featherHeight)
        maskFeather: root.geometry.featherHeight

        CompanionFigureView {
            id: figure
            objectName: "notchPeekFigure"
            x: (root.width - width) / 2
            y: root.geometry.verticalOffset
            width: root.figureWidth
            height: root.figureHeight
            scene: root.scene
            host: root.host
            animationName: root.animationName
            animationLoops: root.animationLoops
            playback: root.playback
            previewSource: root.previewSource
            allowsMissingSceneFallback: root.allowsMissingSceneFallback
            symbolName: root.symbolName
            motionProfile: "suspended"
            timelineTime: root.timelineTime
            facing: "left"
            buildsLiveHitMask: false
            transform: Scale { origin.x: figure.width / 2; xScale: root.geometry.mirrorX }
        }
    }
}
