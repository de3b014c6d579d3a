import QtQuick
import Plumora.Desktop.Stage
import Plumora.Rendering

// One visiting or receiving companion of a gift delivery, placed by the frame the delivery's
// model computed: its skeleton posed at the frame's timeline time, else its still picture, else
// its symbol. It holds no timing of its own and takes no clicks.
Item {
    id: root

    // The frame's values for this figure (see FriendGiftDeliveryOverlayModel).
    property var pose: ({})
    property NativeSpineSceneReference scene: null
    property url previewSource: ""
    property string symbolName: "sparkles"

    x: root.pose.x ?? 0
    y: root.pose.y ?? 0
    width: root.pose.width ?? 0
    height: root.pose.height ?? 0
    visible: root.pose.drawn ?? false
    opacity: root.pose.opacity ?? 1
    enabled: false

    CompanionFigureView {
        anchors.fill: parent
        scene: root.scene
        previewSource: root.previewSource
        symbolName: root.symbolName
        motionProfile: "suspended"
        animationName: root.pose.animationName ?? ""
        animationLoops: root.pose.animationLoops ?? true
        timelineTime: root.pose.timelineTime ?? 0
        facing: root.pose.facing ?? "left"
    }
}
