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
    // Follows the motion only while there is one; nothing is drawn otherwise.
    property friendEmojiSendMotionDrawing frame
    Binding on frame {
        when: root.motion !== null
        value: root.motion.frame(root.renderSeconds)
    }
    // No playback, while the pickup has none of its own.
    property nativeSpinePlayback noPlayback

    anchors.fill: parent
    enabled: false

    Item {
        objectName: "friendEmojiSendMotion_" + (root.motion ? root.motion.phase : "")
        anchors.fill: parent
        visible: root.frame.drawn

        DesktopCompanionGroundShadow {
            objectName: "friendEmojiSendShadow"
            x: root.frame.shadowX
            y: root.frame.shadowY
            width: root.frame.shadowWidth
            height: root.frame.shadowHeight
            blurRadius: 2
        }

        CompanionFigureView {
            objectName: "friendEmojiSendFigure"
            x: root.frame.figureX
            y: root.frame.figureY
            width: root.frame.figureWidth
            height: root.frame.figureHeight
            scene: root.frame.clip !== "" && root.motion ? root.motion.scene : null
            previewSource: root.motion ? root.motion.previewSource : ""
            symbolName: root.motion ? root.motion.figureSymbol : "sparkles"
            motionProfile: "walking"
            animationName: root.frame.animationName
            animationLoops: root.frame.clip !== "playback"
            playback: root.frame.clip === "playback" && root.motion ? root.motion.pickupPlayback : root.noPlayback
            timelineTime: root.frame.timelineTime
            facing: root.frame.facing
        }

        FriendEmojiBadge {
            objectName: "friendEmojiSendBadge"
            x: root.frame.badgeX
            y: root.frame.badgeY
            visible: root.frame.badgeShown
            large: true
            symbol: root.motion ? root.motion.emojiSymbol : ""
        }
    }
}
