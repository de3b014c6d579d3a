import QtQuick
import Plumora.Desktop.Stage
import Plumora.Rendering

// The desktop companion as the positioned layers mount it: the figure with the idle of its
// state (held in the air, walking or standing), a live hit mask, and a faint drop shadow under a
// still picture. A skeletal figure's ground shadow comes from the stage instead.
Item {
    id: root

    property NativeSpineSceneReference scene: null
    property QtObject host: null
    property string animationName: ""
    property bool animationLoops: true
    property nativeSpinePlayback playback
    property url previewSource: ""
    property bool allowsMissingSceneFallback: true
    property string symbolName: "sparkles"
    property bool isWalking: false
    property bool isSuspended: false
    property string facing: "left"
    property real timelineTime: 0
    property bool usesInternalPlaybackClock: false
    property real maximumFrameRate: 0
    // The skeletal render view while the scene is shown (none for a still picture).
    readonly property NativeSpineCompanionView renderView: figure.renderView

    readonly property real shadowOpacity: CompanionFigureLook.avatarShadowOpacity(root.scene !== null)

    StageEffect {
        objectName: "companionAvatarShadow"
        anchors.fill: parent
        glowRadius: root.shadowOpacity > 0 ? 10 : 0
        glowColor: Qt.rgba(0, 0, 0, root.shadowOpacity)

        CompanionFigureView {
            id: figure
            objectName: "companionAvatarFigure"
            width: root.width
            height: root.height
            scene: root.scene
            host: root.host
            animationName: root.animationName
            animationLoops: root.animationLoops
            playback: root.playback
            previewSource: root.previewSource
            allowsMissingSceneFallback: root.allowsMissingSceneFallback
            symbolName: root.symbolName
            motionProfile: CompanionFigureLook.avatarProfile(root.isWalking, root.isSuspended)
            timelineTime: root.timelineTime
            facing: root.facing
            buildsLiveHitMask: true
            usesInternalPlaybackClock: root.usesInternalPlaybackClock
            maximumFrameRate: root.maximumFrameRate
            // The desktop figure alone: its frames cost no frame of the overlay where they can.
            mayDrawInOwnWindow: true
        }
    }
}
