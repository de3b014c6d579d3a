import QtQuick
import Plumora.DesignSystem

// A tile backing with the accent wash while hovered.
PlumoraGlassSurface {
    required property color accent
    property bool isHovered: false
    property bool isEnabled: true
    property real cornerRadius: 14

    radius: cornerRadius
    style: PlumoraSurfaces.tile(accent, isHovered, isEnabled)
}
