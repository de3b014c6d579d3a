import QtQuick
import Plumora.Rendering

// The desktop stage: covers the whole screen and stays transparent wherever nothing is shown.
Item {
    id: root
    objectName: "overlayRoot"

    // The desktop companion (a NativeSpineCompanionStage), handed in by the shell.
    property QtObject companionStage: null

    // Until the stage lays figures out, the companion stands near the bottom of the screen, a
    // little right of the centre.
    NativeSpineCompanionView {
        objectName: "desktopCompanion"
        visible: root.companionStage !== null && root.companionStage.scene !== null
        width: 220
        height: 220
        x: Math.round(root.width * 0.6)
        y: root.height - height - 56
        host: root.companionStage
        maximumFrameRate: 30
        viewUpdate: ({
            "scene": root.companionStage ? root.companionStage.scene : null,
            "animationName": root.companionStage ? root.companionStage.animationName : "",
            "animationLoops": true,
            "usesInternalPlaybackClock": true,
            "buildsLiveHitMask": true
        })
    }
}
