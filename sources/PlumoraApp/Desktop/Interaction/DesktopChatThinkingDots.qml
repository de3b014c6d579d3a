pragma ComponentBehavior: Bound

import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Interaction

// Three dots that pulse while the companion's reply is on its way.
Row {
    id: root

    // The colour of the dots, given by the view that places them.
    property color ink: "white"
    property bool reduceMotion: false
    // The clock the dots pulse to; without it they follow `seconds` as given.
    property PlumoraViewClock clock: null
    // The moment drawn, in seconds since 2001-01-01 UTC.
    property real seconds: driver.seconds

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
            readonly property thinkingDotLook look: DesktopChatThinkingDotsLook.dot(dot.index, root.seconds, root.reduceMotion)

            objectName: "thinkingDot" + dot.index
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
