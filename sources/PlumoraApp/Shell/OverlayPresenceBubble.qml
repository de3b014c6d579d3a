import QtQuick
import Plumora.Desktop.Interaction
import Plumora.Desktop.Stage
import Plumora.Shell

// The presence bubble over the desktop companion, loaded by its address when it first shows. The
// companion's layer hands itself in once the bubble is made.
DesktopPresenceBubble {
    id: bubble
    required property OverlayRoot overlay
    property DesktopCompanionPositionedLayers positionedLayers: null

    text: positionedLayers ? positionedLayers.bubbleText : ""
    maxWidth: positionedLayers ? positionedLayers.bubbleLayout.maxWidth ?? 180 : 180
    attachmentSide: positionedLayers ? positionedLayers.bubbleLayout.attachmentSide ?? "center" : "center"
    trailHeadAnchorX: positionedLayers ? positionedLayers.bubbleLayout.trailHeadAnchorX ?? 90 : 90
    hasScaleAnchorOverride: positionedLayers !== null && positionedLayers.bubbleLayout.scaleAnchor !== undefined
    scaleAnchorOverride: hasScaleAnchorOverride ? positionedLayers.bubbleLayout.scaleAnchor : Qt.point(0.5, 1)
    showsWorkingDots: positionedLayers ? positionedLayers.bubbleShowsWorkingDots : false
    // Qt 6.4's Loader refuses components bound to this file, and its qmllint takes outer ids only
    // in bound ones.
    // qmllint disable unqualified
    workingDots: Component {
        DesktopChatThinkingDots {
            ink: "white"
            // The stage's render time, which moves while the dots show; the root's own is the
            // stand-in for an overlay without a stage.
            seconds: bubble.overlay.parts.stageState ? bubble.overlay.parts.stageState.renderSeconds
                                                     : bubble.overlay.renderSeconds
        }
    }
    // qmllint enable unqualified
    emotionMood: overlay.parts.stageState ? overlay.parts.stageState.bubbleEmotionMood : ""
    usesReducedMotionEntrance: positionedLayers ? positionedLayers.usesReducedMotionEntrance : false
    lineTappable: overlay.parts.stageState !== null && overlay.parts.stageState.tappableHeadLineShown
    onLineTapped: bubble.overlay.parts.stageState.tapHeadLine()
}
