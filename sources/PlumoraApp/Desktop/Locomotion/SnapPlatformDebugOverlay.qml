import QtQuick
import Plumora.Desktop.Stage
import Plumora.Desktop.Locomotion

// The glowing lines over the window tops the figure can stand on while the user drags it. It
// never takes a click.
Item {
    id: root

    required property DesktopStageModel stage
    // The figure's size on the stage.
    property size avatarSize: Qt.size(0, 0)
    // Seconds on the render clock's time base.
    property real renderSeconds: 0

    enabled: false

    SnapPlatformLinesItem {
        objectName: "snapPlatformLines"
        anchors.fill: parent
        visible: root.stage.isDragging
        stage: root.stage
        avatarSize: root.avatarSize
        time: root.renderSeconds
    }
}
