import QtQuick
import Plumora.DesignSystem

// A round control backing; without `size` it takes the size its container gives it.
PlumoraGlassSurface {
    required property color accent
    property bool isHovered: false
    property bool isEnabled: true
    // 0 for none.
    property real size: 0

    width: size > 0 ? size : implicitWidth
    height: size > 0 ? size : implicitHeight
    radius: Math.min(width, height) / 2
    style: PlumoraSurfaces.circle(accent, isHovered, isEnabled)
}
