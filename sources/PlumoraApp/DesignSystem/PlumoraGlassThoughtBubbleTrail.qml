pragma ComponentBehavior: Bound
import QtQuick
import Plumora.DesignSystem

// A thought bubble's trail: three shrinking circles from the bubble towards the companion's head,
// below the bubble or, mirrored, above it.
Item {
    id: trail

    property bool mirrored: false
    required property real headAnchorX
    // "leading", "center" or "trailing".
    required property string alignmentName
    required property real emphasis
    // None draws the plain white circles.
    required property GlassTheme theme

    height: 46
    transform: Scale { origin.y: 23; yScale: trail.mirrored ? -1 : 1 }

    ThoughtBubbleTrailGeometry {
        id: geometry
        width: trail.width
        headAnchorX: trail.headAnchorX
        alignmentName: trail.alignmentName
    }

    Repeater {
        model: [[geometry.first, 11.5], [geometry.second, 8], [geometry.third, 5.25]]
        delegate: Rectangle {
            required property var modelData
            objectName: "trailCircle"
            x: modelData[0].x - width / 2
            y: modelData[0].y - height / 2
            width: modelData[1]
            height: modelData[1]
            radius: width / 2
            readonly property var colours: trail.theme
                ? trail.theme.trailSatellite(trail.emphasis)
                : ({ base: Qt.rgba(1, 1, 1, 0.12 + 0.04 * trail.emphasis), rim: Qt.rgba(1, 1, 1, 0.54) })
            color: colours.base
            border.width: 1
            border.color: colours.rim
        }
    }
}
