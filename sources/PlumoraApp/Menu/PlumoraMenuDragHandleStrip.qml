import QtQuick
import Plumora.DesignSystem
import Plumora.Menu

// The strip above the header card: a grip that moves the panel when dragged, shows "Drag Me!" for
// a moment when clicked and puts the panel back under the tray icon on a double click.
Item {
    id: strip
    objectName: "menuDragHandleStrip"

    required property MenuHeaderModel header
    // The panel theme's secondary text colour, which tints the grip, and its colour scheme.
    property color secondaryText: "gray"
    property bool dark: false
    // The desktop's reduce-motion setting: the hint then fades in 0.12 s without growing.
    property bool reduceMotion: false

    readonly property bool hintShown: header.dragHintVisible

    implicitWidth: 200
    implicitHeight: 18
    height: 18

    PlumoraMenuDragHandleView {
        id: handleArea
        anchors.fill: parent
        handle: strip.header.dragHandle
        hoverEnabled: true
        Accessible.ignored: true

        PlumoraToolTip {
            shown: handleArea.containsMouse && !handleArea.pressed
            delay: 800
            text: "Drag the menu. Double-click to snap it back under the status icon."
        }
    }

    Rectangle {
        id: grip
        objectName: "menuDragGrip"
        anchors.centerIn: parent
        width: 38
        height: 4
        radius: 2
        color: Qt.rgba(strip.secondaryText.r, strip.secondaryText.g, strip.secondaryText.b,
                       strip.secondaryText.a * 0.16)
        border.width: 0.6
        border.color: Qt.rgba(1, 1, 1, 0.36)
        opacity: strip.hintShown ? 0 : 1
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation {
                duration: strip.reduceMotion ? PlumoraMotion.reducedMotionDuration : 240
                easing.type: Easing.OutCubic
            }
        }
    }

    PlumoraTagPill {
        id: hint
        objectName: "menuDragHint"
        anchors.centerIn: parent
        title: "Drag Me!"
        tint: strip.header.dragHintTint
        isActive: true
        isHovered: false
        textFont: PlumoraTypography.meta
        dark: strip.dark
        enabled: false
        opacity: strip.hintShown ? 1 : 0
        scale: strip.hintShown || strip.reduceMotion ? 1 : 0.92
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation {
                duration: strip.reduceMotion ? PlumoraMotion.reducedMotionDuration : 240
                easing.type: Easing.OutCubic
            }
        }
        // A quick, lightly overshooting settle, as a 0.24 s spring damped at 0.82 would.
        Behavior on scale {
            enabled: !strip.reduceMotion
            NumberAnimation {
                duration: 240
                easing.type: Easing.OutBack
                easing.overshoot: 0.8
            }
        }
    }
}
