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

    // One circle of the trail, centred on its point.
    component TrailCircle: Rectangle {
        required property point centre
        required property real diameter
        required property trailColours colours

        objectName: "trailCircle"
        x: centre.x - width / 2
        y: centre.y - height / 2
        width: diameter
        height: diameter
        radius: width / 2
        color: colours.base
        border.width: 1
        border.color: colours.rim
    }

    readonly property trailColours colours: geometry.colours(trail.theme, trail.emphasis)

    TrailCircle { centre: geometry.first; diameter: 11.5; colours: trail.colours }
    TrailCircle { centre: geometry.second; diameter: 8; colours: trail.colours }
    TrailCircle { centre: geometry.third; diameter: 5.25; colours: trail.colours }
}
