import QtQuick
import Plumora.DesignSystem

// Three dots that pulse while the companion's reply is on its way.
Row {
    id: root

    // The colour of the dots, given by the view that places them.
    property color ink: "white"
    property bool reduceMotion: false
    // The time the dots pulse to; without it they stand at the start of their pulse.
    property PlumoraViewClock clock: null

    objectName: "thinkingDots"
    spacing: 4
    height: 6

    PlumoraMenuPulseDriver {
        id: driver
        clock: root.clock
        active: root.visible && !root.reduceMotion
    }

    Repeater {
        model: 3

        Rectangle {
            id: dot

            required property int index
            readonly property var look: DesktopChatThinkingDotsLook.dot(index, driver.seconds, root.reduceMotion)

            objectName: "thinkingDot" + index
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: root.ink
            opacity: dot.look.opacity
            scale: dot.look.scale
        }
    }
}
