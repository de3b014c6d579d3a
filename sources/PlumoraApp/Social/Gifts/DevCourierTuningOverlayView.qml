import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Stage
import Plumora.Social.Gifts

// The developer's parked courier: the user's own companion as a courier, at 70 %, centred over
// the companion on the courier's walk line, so the tuning can be matched by eye. No clicks; with
// reduce motion it stands still but still follows the tuning.
Item {
    id: root
    objectName: "devCourierTuningOverlay"

    property FriendGiftCourierTuning model: null
    property bool reduceMotion: PlumoraAccessibility.reduceMotion
    enabled: false

    Component.onCompleted: {
        if (root.model)
            root.model.parkedAppeared()
    }
    FrameAnimation {
        running: root.model !== null && !root.reduceMotion
        onTriggered: root.model.advanceParked()
    }

    Item {
        readonly property rect viewport: root.model ? root.model.stageViewport : Qt.rect(0, 0, 0, 0)
        x: viewport.x
        y: viewport.y
        width: viewport.width
        height: viewport.height

        CompanionFigureView {
            objectName: "devParkedCourier"
            readonly property rect frame: root.model ? root.model.parkedFrame : Qt.rect(0, 0, 0, 0)
            x: frame.x
            y: frame.y
            width: frame.width
            height: frame.height
            opacity: 0.7
            scene: root.model ? root.model.parkedScene : null
            motionProfile: "suspended"
            animationName: root.model ? root.model.parkedAnimationName : "idle"
            timelineTime: root.model ? root.model.parkedTime : 0
            facing: root.model ? root.model.parkedFacing : "left"
        }
    }
}
