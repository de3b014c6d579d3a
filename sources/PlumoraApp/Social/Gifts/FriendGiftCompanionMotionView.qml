import QtQuick
import Plumora.Desktop.Stage
import Plumora.Rendering
import Plumora.Social.Gifts

// One visiting or receiving companion of a gift delivery, placed by the frame the delivery's
// model computed: its skeleton posed at the frame's timeline time, else its still picture, else
// its symbol. It holds no timing of its own and takes no clicks.
Item {
    id: root

    // The frame's values for this figure; the default draws nothing.
    property friendGiftFigureFrame pose
    property NativeSpineSceneReference scene: null
    property url previewSource: ""
    property string symbolName: "sparkles"

    x: root.pose.x
    y: root.pose.y
    width: root.pose.width
    height: root.pose.height
    visible: root.pose.drawn
    opacity: root.pose.opacity
    enabled: false

    CompanionFigureView {
        anchors.fill: parent
        scene: root.scene
        previewSource: root.previewSource
        symbolName: root.symbolName
        motionProfile: "suspended"
        animationName: root.pose.animationName
        animationLoops: root.pose.animationLoops
        timelineTime: root.pose.timelineTime
        facing: root.pose.facing
    }
}
