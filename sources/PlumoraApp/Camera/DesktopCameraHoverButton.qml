import QtQuick
import Plumora.DesignSystem

// The camera's button: it lifts a little while hovered (only when enabled) and dips while
// pressed; with reduce motion it only changes, briefly, without scaling. The face is the
// content, which reads `hovered`.
Item {
    id: root

    property bool hovered: hitArea.containsMouse && root.enabled
    readonly property bool pressed: hitArea.pressed && root.enabled
    property string accessibleName
    default property alias content: face.data
    signal clicked()

    implicitWidth: face.childrenRect.width
    implicitHeight: face.childrenRect.height
    Accessible.role: Accessible.Button
    Accessible.name: root.accessibleName
    Accessible.onPressAction: root.clicked()

    Item {
        id: face
        anchors.fill: parent
        transformOrigin: Item.Center
        readonly property bool reduceMotion: PlumoraAccessibility.reduceMotion
        scale: face.reduceMotion ? 1 : (root.pressed ? 0.985 : (root.hovered ? 1.014 : 1))
        y: !face.reduceMotion && root.hovered && !root.pressed ? -2 : 0
        opacity: root.pressed ? 0.97 : 1
        Behavior on scale { NumberAnimation { duration: face.reduceMotion ? 120 : 160; easing.type: Easing.OutCubic } }
        Behavior on y { NumberAnimation { duration: face.reduceMotion ? 120 : 160; easing.type: Easing.OutCubic } }
    }

    MouseArea {
        id: hitArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.clicked()
    }
}
