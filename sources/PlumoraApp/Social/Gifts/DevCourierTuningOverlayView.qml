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

    property FriendGiftCourierTuning tuning: null
    property bool reduceMotion: PlumoraAccessibility.reduceMotion
    enabled: false

    Component.onCompleted: {
        if (root.tuning)
            root.tuning.parkedAppeared()
    }
    FrameAnimation {
        running: root.tuning !== null && !root.reduceMotion
        onTriggered: root.tuning.advanceParked()
    }

    Item {
        readonly property rect viewport: root.tuning ? root.tuning.stageViewport : Qt.rect(0, 0, 0, 0)
        x: viewport.x
        y: viewport.y
        width: viewport.width
        height: viewport.height

        CompanionFigureView {
            objectName: "devParkedCourier"
            readonly property rect frame: root.tuning ? root.tuning.parkedFrame : Qt.rect(0, 0, 0, 0)
            x: frame.x
            y: frame.y
            width: frame.width
            height: frame.height
            opacity: 0.7
            scene: root.tuning ? root.tuning.parkedScene : null
            motionProfile: "suspended"
            animationName: root.tuning ? root.tuning.parkedAnimationName : "idle"
            timelineTime: root.tuning ? root.tuning.parkedTime : 0
            facing: root.tuning ? root.tuning.parkedFacing : "left"
        }
    }
}
