import QtQuick
import Plumora.DesignSystem

// Fades its content in while lifting it into place. It does not animate by itself: the caller
// animates `revealAmount` (a Behavior on it) or just flips `revealed`.
Item {
    id: root

    property bool revealed: false
    // How far below its place the hidden content sits, in points.
    property real riseOffset: 0
    property bool reduceMotion: PlumoraAccessibility.reduceMotion
    // 0 hidden, 1 revealed; what the caller's animation interpolates.
    property real revealAmount: revealed ? 1 : 0
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        objectName: "sectionRevealContent"
        width: root.width
        height: root.height
        opacity: root.revealAmount
        // Under reduce motion it only fades.
        transform: Translate {
            y: root.reduceMotion ? 0 : (1 - root.revealAmount) * root.riseOffset
        }
    }
}
