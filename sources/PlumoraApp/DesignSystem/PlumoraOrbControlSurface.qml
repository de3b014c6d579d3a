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

    Repeater {
        model: 3
        delegate: Rectangle {
            required property int index
            readonly property real spread: (index + 1) * orb.style.shadowRadius / 3
            z: -1
            x: -spread
            y: orb.style.shadowY - spread
            width: orb.width + spread * 2
            height: orb.height + spread * 2
            radius: width / 2
            color: Qt.rgba(0, 0, 0, orb.style.shadow.a / 3)
        }
    }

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
