import QtQuick
import Plumora.DesignSystem

// The round backing of an orb button, exactly `size` square.
PlumoraGlassSurface {
    required property color accent
    property bool isHovered: false
    property bool isActive: false
    property real size: 32

    width: size
    height: size
    radius: size / 2
    style: PlumoraSurfaces.orb(accent, isHovered, isActive)
}
