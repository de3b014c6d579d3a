import QtQuick
import Plumora.Desktop.Stage
import Plumora.Rendering
import Plumora.Social.Emoji

// The user's companion carrying a sent emoji off the stage and walking back, drawn in the
// stage's emoji layer while the motion runs (the resting companion is hidden meanwhile). The
// render clock is read once per frame here; the shadow, the figure and the badge all show that
// instant. It takes no clicks.
Item {
    id: root
    objectName: "friendEmojiSendMotionOverlay"

    property FriendEmojiSendMotionOverlayModel motion: null
    // Set by the stage: its render clock.
    property DesktopCompanionStageState stageState: null

    readonly property real renderSeconds: root.stageState ? root.stageState.renderSeconds : 0
    readonly property var frame: root.motion ? root.motion.frame(root.renderSeconds) : ({})
    // No playback, while the pickup has none of its own.
    property nativeSpinePlayback noPlayback

    anchors.fill: parent
    enabled: false

    Item {
        objectName: "friendEmojiSendMotion_" + (root.motion ? root.motion.phase : "")
        anchors.fill: parent
        visible: root.frame.drawn ?? false

        DesktopCompanionGroundShadow {
            objectName: "friendEmojiSendShadow"
            x: root.frame.shadowX ?? 0
            y: root.frame.shadowY ?? 0
            width: root.frame.shadowWidth ?? 0
            height: root.frame.shadowHeight ?? 0
            blurRadius: 2
        }

        CompanionFigureView {
            objectName: "friendEmojiSendFigure"
            x: root.frame.figureX ?? 0
            y: root.frame.figureY ?? 0
            width: root.frame.figureWidth ?? 0
            height: root.frame.figureHeight ?? 0
            scene: root.frame.clip !== "" && root.motion ? root.motion.scene : null
            previewSource: root.motion ? root.motion.previewSource : ""
            symbolName: root.motion ? root.motion.figureSymbol : "sparkles"
            motionProfile: "walking"
            animationName: root.frame.animationName ?? ""
            animationLoops: root.frame.clip !== "playback"
            playback: root.frame.clip === "playback" && root.motion ? root.motion.pickupPlayback : root.noPlayback
            timelineTime: root.frame.timelineTime ?? 0
            facing: root.frame.facing ?? "right"
        }

        FriendEmojiBadge {
            objectName: "friendEmojiSendBadge"
            x: root.frame.badgeX ?? 0
            y: root.frame.badgeY ?? 0
            visible: root.frame.badgeShown ?? false
            large: true
            symbol: root.motion ? root.motion.emojiSymbol : ""
        }
    }
}
