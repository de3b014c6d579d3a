import QtQuick
import Plumora.DesignSystem

// A capsule control backing; hover changes nothing once selected.
PlumoraGlassSurface {
    required property color accent
    property bool isSelected: false
    property bool isHovered: false
    property bool isEnabled: true

    style: PlumoraSurfaces.capsule(accent, isSelected, isHovered, isEnabled)
}
