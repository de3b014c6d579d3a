import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Stage
import Plumora.Rewards.Reveal

// The reward reveal over the desktop: the closed box to hold open, then its reward. While either
// shows the overlay takes every click, so a click meant for the box never lands on a window
// below; with nothing to show, clicks pass through.
Item {
    id: root
    objectName: "rewardRevealOverlay"

    property RewardRevealOverlayModel reveal: null
    property bool reduceMotion: PlumoraAccessibility.reduceMotion

    readonly property string face: root.reveal ? root.reveal.face : ""

    DesktopInteractiveSurfaceView {
        objectName: "rewardRevealBackdrop"
        anchors.fill: parent
        visible: root.face !== ""

        MouseArea {
            width: root.width
            height: root.height
        }
    }

    RewardRevealHoldToOpenView {
        objectName: "rewardRevealBox"
        anchors.centerIn: parent
        hold: root.reveal ? root.reveal.hold : null
        reduceMotion: root.reduceMotion
        enabled: root.face === "box"
        visible: opacity > 0.01
        opacity: root.face === "box" ? 1 : 0
        scale: root.face === "box" || root.reduceMotion ? 1 : 0.94
        Behavior on opacity { NumberAnimation { duration: root.reduceMotion ? 0 : 200 } }
        Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    }

    RewardRevealRewardCard {
        objectName: "rewardRevealCard"
        anchors.centerIn: parent
        reveal: root.reveal
        reduceMotion: root.reduceMotion
        shown: root.face === "reward"
        // A card fading out takes no clicks meant for the next box.
        enabled: shown
        visible: opacity > 0.01
        opacity: shown ? 1 : 0
        scale: shown || root.reduceMotion ? 1 : 0.94
        Behavior on opacity { NumberAnimation { duration: root.reduceMotion ? 0 : 220 } }
        Behavior on scale { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        onDone: root.reveal.dismiss()
    }
}
