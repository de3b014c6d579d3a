import QtQuick
import Plumora.Rendering

// The companion on the stage floor: its ground shadow, and the figure above it. Only this layer
// reads the per-frame position, so a frame of motion re-evaluates it and nothing around it.
Item {
    id: root

    // The figure's scene and animation (a NativeSpineCompanionViewHost with `scene`,
    // `animationName` and `selectedPackID`).
    property QtObject companionStage: null
    // The render position (DesktopCompanionPositionModel); none stands the figure a little right
    // of the centre on the floor.
    property QtObject companionPosition: null
    // The stage model (DesktopStageModel) whose drag, flight, walk and turn shape the shadow.
    property QtObject stageModel: null
    // Render time in seconds, the shadow's breathing clock.
    property real renderSeconds: 0

    property size figureSize: Qt.size(220, 220)
    readonly property real companionScale: root.stageModel ? root.stageModel.companionScale : 1
    readonly property size shadowSize: Qt.size(118 * root.companionScale, 22)
    readonly property string packID: root.companionStage ? (root.companionStage.selectedPackID ?? "") : ""
    readonly property real progress: root.companionPosition ? root.companionPosition.progress : 0.6
    readonly property bool facingRight: root.companionPosition ? root.companionPosition.facingRight : true
    readonly property real turnCorrection: root.companionPosition
        ? root.companionPosition.turnCorrection(root.facingRight, root.packID) : 0
    readonly property point figureOrigin: root.companionPosition
        ? root.companionPosition.figureOrigin(Qt.size(root.width, root.height), root.figureSize,
                                              root.progress, root.companionPosition.lift, root.packID)
        : Qt.point(Math.round(root.width * 0.6), root.height - root.figureSize.height - 56)
    readonly property rect shadowRect: root.companionPosition
        ? root.companionPosition.groundShadowRect(Qt.size(root.width, root.height), root.figureSize,
                                                  root.shadowSize, root.progress, root.facingRight, root.packID,
                                                  root.stageModel ? root.stageModel.isDragging : false,
                                                  root.stageModel ? root.stageModel.isAirborne : false,
                                                  root.stageModel ? root.stageModel.isWalking : false,
                                                  root.stageModel ? root.stageModel.isTurning : false,
                                                  root.renderSeconds)
        : Qt.rect(root.figureOrigin.x + (root.figureSize.width - root.shadowSize.width) / 2,
                  root.height - 0.32 * root.shadowSize.height - root.shadowSize.height / 2,
                  root.shadowSize.width, root.shadowSize.height)

    // The shadow stays on the floor whatever the lift; the blur softens its rim where the
    // backend can draw it.
    StageEffect {
        objectName: "companionGroundShadowEffect"
        anchors.fill: parent
        blurRadius: 2
        visible: figure.visible

        DesktopCompanionGroundShadow {
            objectName: "companionGroundShadow"
            x: root.shadowRect.x
            y: root.shadowRect.y
            width: root.shadowRect.width
            height: root.shadowRect.height
        }
    }

    NativeSpineCompanionView {
        id: figure
        objectName: "desktopCompanion"
        visible: root.companionStage !== null && root.companionStage.scene !== null
        width: root.figureSize.width
        height: root.figureSize.height
        x: Math.round(root.figureOrigin.x + root.turnCorrection)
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
