import QtQuick
import Plumora.Camera
import Plumora.DesignSystem

// The clip under review, silent, looping inside its trim range (the player controller decides
// where it plays); the picture fits inside, on a faint plate. Clicks pass to what lies behind.
Rectangle {
    id: root
    objectName: "cameraReviewVideo"

    property DesktopCameraVideoPlayerController player: null

    radius: 16
    clip: true
    color: Qt.rgba(1, 1, 1, PlumoraAccessibility.reduceTransparency ? 0.18 : 0.08)

    DesktopCameraVideoFrameView {
        objectName: "cameraReviewVideoPicture"
        anchors.fill: parent
        player: root.player
    }

    // It plays only while it is on screen in a window.
    Binding {
        target: root.player
        when: root.player !== null
        property: "inWindow"
        value: root.visible && root.Window.window !== null
        restoreMode: Binding.RestoreNone
    }
    Component.onDestruction: if (root.player) root.player.inWindow = false
}
