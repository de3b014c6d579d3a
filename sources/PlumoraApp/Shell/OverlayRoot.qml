import QtQuick
import Plumora.Rendering

// The desktop stage: covers the whole screen and stays transparent wherever nothing is shown.
Item {
    id: root
    objectName: "overlayRoot"

    // The desktop companion's scene and animation (a NativeSpineCompanionViewHost with `scene`,
    // `animationName` and `selectedPackID`), handed in by the shell.
    property QtObject companionStage: null
    // Where the companion stands (progress along the floor, lift, facing); none leaves it near
    // the bottom of the screen, a little right of the centre.
    property QtObject companionPosition: null

    readonly property size figureSize: Qt.size(220, 220)
    readonly property point figureOrigin: root.companionPosition
        ? root.companionPosition.figureOrigin(Qt.size(root.width, root.height), root.figureSize,
                                              root.companionPosition.progress,
                                              root.companionPosition.lift,
                                              root.companionStage ? (root.companionStage.selectedPackID ?? "") : "")
        : Qt.point(Math.round(root.width * 0.6), root.height - root.figureSize.height - 56)

    NativeSpineCompanionView {
        objectName: "desktopCompanion"
        visible: root.companionStage !== null && root.companionStage.scene !== null
        width: root.figureSize.width
        height: root.figureSize.height
        x: Math.round(root.figureOrigin.x)
        y: Math.round(root.figureOrigin.y)
        host: root.companionStage
        maximumFrameRate: 30
        viewUpdate: ({
            "scene": root.companionStage ? root.companionStage.scene : null,
            "animationName": root.companionStage ? root.companionStage.animationName : "",
            "animationLoops": root.companionStage ? (root.companionStage.animationLoops ?? true) : true,
            "usesInternalPlaybackClock": true,
            "buildsLiveHitMask": true
        })
    }
}
