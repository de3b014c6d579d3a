import QtQuick
import Plumora.DesignSystem

// Lets the panel surface grow from 96 % to full size, anchored at its top, while it settles like
// water. The caller animates `progress` (a Behavior on it); under reduce motion the content is
// drawn unchanged. Opacity is left to the caller.
Item {
    id: root

    property bool presented: false
    property bool reduceMotion: PlumoraAccessibility.reduceMotion
    // 0 dismissed, 1 presented.
    property real progress: presented ? 1 : 0
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        objectName: "surfaceTransitionContent"
        width: root.width
        height: root.height
        transform: [
            Scale {
                origin.x: root.width / 2
                origin.y: 0
                xScale: root.reduceMotion ? 1 : 0.96 + 0.04 * root.progress
                yScale: xScale
            },
            Matrix4x4 {
                matrix: root.reduceMotion ? Qt.matrix4x4() : PlumoraMenuSupportMotion.rippleMatrix(root.progress, root.width, root.height)
            }
        ]
    }
}
