import QtQuick
import Plumora.DesignSystem

// A capsule that stands out with the accent.
PlumoraGlassSurface {
    required property color accent
    property bool isHovered: false
    property bool isEnabled: true

    style: PlumoraSurfaces.emphasisPill(accent, isHovered, isEnabled)
}
