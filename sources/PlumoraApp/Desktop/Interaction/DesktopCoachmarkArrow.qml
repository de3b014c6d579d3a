pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import Plumora.Desktop.Interaction

// The arrow from the onboarding coachmark down to the companion: an S-shaped stroke with a
// downward point and a soft shadow under it. It takes no hits.
Item {
    id: arrow

    property color color: "orange"

    objectName: "coachmarkArrowShape"
    implicitWidth: 60
    implicitHeight: 104
    enabled: false

    DesktopCoachmarkArrowPath {
        id: arrowPath
        size: Qt.size(arrow.width, arrow.height)
    }

    component ArrowStroke: Shape {
        antialiasing: true
        id: stroke
        property color strokeColor
        property real lineWidth: 3
        required property DesktopCoachmarkArrowPath points
        anchors.fill: parent

        ShapePath {
            strokeColor: stroke.strokeColor
            strokeWidth: stroke.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            miterLimit: 10
            startX: stroke.points.start.x
            startY: stroke.points.start.y
            PathCubic {
                x: stroke.points.tip.x
                y: stroke.points.tip.y
                control1X: stroke.points.control1.x
                control1Y: stroke.points.control1.y
                control2X: stroke.points.control2.x
                control2Y: stroke.points.control2.y
            }
            PathMove { x: stroke.points.headLeft.x; y: stroke.points.headLeft.y }
            PathLine { x: stroke.points.tip.x; y: stroke.points.tip.y }
            PathLine { x: stroke.points.headRight.x; y: stroke.points.headRight.y }
        }
    }

    // The shadow: the same stroke a little lower, wider and faint.
    ArrowStroke {
        points: arrowPath
        y: 2
        strokeColor: Qt.rgba(0, 0, 0, 0.3)
        lineWidth: 5
    }
    ArrowStroke {
        points: arrowPath
        objectName: "coachmarkArrowStroke"
        strokeColor: arrow.color
    }
}
