import QtQuick
import Plumora.DesignSystem

// Lets a surface settle in like water: it enters from its settling's hidden state (the menu panel
// grows from 96 % anchored at its top; the selector island also drops from above) and ripples
// while `progress` runs to 1. The caller animates `progress` (a Behavior on it); under reduce
// motion the content is drawn unchanged. Opacity is left to the caller unless `fades` is set.
Item {
    id: root

    property bool presented: false
    property bool reduceMotion: PlumoraAccessibility.reduceMotion
    property plumoraSurfaceSettling settling: PlumoraMenuSupportMotion.menuPanel
    // The content's opacity follows `progress`, with reduce motion too.
    property bool fades: false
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
        opacity: root.fades ? Math.max(0, Math.min(1, root.progress)) : 1
        transform: Matrix4x4 {
            matrix: root.reduceMotion ? Qt.matrix4x4()
                                      : PlumoraMenuSupportMotion.settlingMatrix(root.progress, root.width, root.height, root.settling)
        }
    }
}
