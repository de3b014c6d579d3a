import QtQuick
import Plumora.DesignSystem

// A 12-point status light: a tinted dot inside a thin glass ring that breathes irregularly while
// active and rests dim otherwise.
Item {
    id: light

    // Colour of the dot and its glow.
    property color tint: "white"
    property bool isActive: false
    required property GlassTheme glassTheme
    // Phase seed, so that several lights do not breathe in step.
    property real seed: 0
    // Where the breathing takes its time; without it an active light holds one frame.
    property PlumoraViewClock clock: null

    readonly property real pulseOpacity: PlumoraMenuSupportMotion.pulseOpacity(isActive, seed, driver.seconds)
    readonly property real pulseScale: PlumoraMenuSupportMotion.pulseScale(isActive, seed, driver.seconds)

    width: 12
    height: 12

    PlumoraMenuPulseDriver {
        id: driver
        clock: light.clock
        active: light.isActive
    }

    Rectangle {
        objectName: "pulseDot"
        anchors.centerIn: parent
        width: 8
        height: 8
        radius: 4
        color: light.tint
        opacity: light.pulseOpacity
    }

    Rectangle {
        objectName: "pulseRing"
        anchors.fill: parent
        radius: 6
        color: "transparent"
        border.width: 0.8
        border.color: light.glassTheme.withOpacity(PlumoraMenuSupportMotion.rimColor(light.glassTheme.depth), 0.42)
        scale: light.pulseScale
    }
}
