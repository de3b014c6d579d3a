import QtQuick
import Plumora.DesignSystem

// The round backing of an orb button, exactly `size` square. Its white glass alone vanishes over
// a white window, so a soft shadow (stacked rims: the software renderer has no blur) and a dark
// outer hairline keep its outline.
PlumoraGlassSurface {
    id: orb

    required property color accent
    property bool isHovered: false
    property bool isActive: false
    property real size: 32

    width: size
    height: size
    radius: size / 2
    style: PlumoraSurfaces.orb(accent, isHovered, isActive)

    // One rim of the shadow: the orb grown by `spread` on every side, lowered by `drop`.
    component ShadowRim: Rectangle {
        required property real spread
        required property real drop
        required property real orbSize
        z: -1
        x: -spread
        y: drop - spread
        width: orbSize + spread * 2
        height: width
        radius: width / 2
    }

    readonly property color rimColour: Qt.rgba(0, 0, 0, orb.style.shadow.a / 3)

    ShadowRim { spread: orb.style.shadowRadius / 3; drop: orb.style.shadowY; orbSize: orb.size; color: orb.rimColour }
    ShadowRim { spread: orb.style.shadowRadius * 2 / 3; drop: orb.style.shadowY; orbSize: orb.size; color: orb.rimColour }
    ShadowRim { spread: orb.style.shadowRadius; drop: orb.style.shadowY; orbSize: orb.size; color: orb.rimColour }

    Rectangle {
        objectName: "orbOuterEdge"
        x: -1
        y: -1
        width: orb.width + 2
        height: orb.height + 2
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(0.05, 0.08, 0.2, 0.22)
    }
}
