import QtQuick
import Plumora.Desktop.Stage
import Plumora.Gags

// The gags' layer of the desktop stage: the giant of the giant peek while it leans in, and the
// call's dismiss button beside the figure while a call runs. It fills its stage layer; only the
// button takes clicks.
Item {
    id: root

    // Handed in by the stage view.
    property DesktopCompanionStageState stageState: null
    property DoruCallSession call: null
    property DoruPeekSession peek: null

    anchors.fill: parent

    DoruPeekLayer {
        objectName: "doruPeekLayer"
        z: 6
        peek: root.peek
        avatarSize: root.stageState ? root.stageState.avatarSize : Qt.size(0, 0)
    }

    Item {
        id: dismissHolder
        readonly property point center: root.stageState && root.call
            ? root.call.dismissButtonCenter(root.stageState.figureOrigin, root.stageState.avatarSize)
            : Qt.point(0, 0)
        readonly property bool shown: root.call !== null && root.call.calling

        x: dismissHolder.center.x - 15
        y: dismissHolder.center.y - 15
        width: 30
        height: 30
        z: 9
        opacity: dismissHolder.shown ? 1 : 0
        scale: dismissHolder.shown ? 1 : 0.6
        visible: opacity > 0.01
        Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

        DoruCallDismissButton {
            objectName: "doruCallDismissButton"
            anchors.fill: parent
            enabled: dismissHolder.shown
            onDismissed: root.call.endFromUserTap()
        }
    }
}
