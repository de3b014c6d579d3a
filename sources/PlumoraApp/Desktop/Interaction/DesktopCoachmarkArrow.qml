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
        id: points
        size: Qt.size(arrow.width, arrow.height)
    }

    component ArrowStroke: Shape {
        id: stroke
        property color strokeColor
        property real lineWidth: 3
        anchors.fill: parent
        preferredRendererType: Shape.CurveRenderer

        ShapePath {
            strokeColor: stroke.strokeColor
            strokeWidth: stroke.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            miterLimit: 10
            startX: points.start.x
            startY: points.start.y
            PathCubic {
                x: points.tip.x
                y: points.tip.y
                control1X: points.control1.x
                control1Y: points.control1.y
                control2X: points.control2.x
                control2Y: points.control2.y
            }
            PathMove { x: points.headLeft.x; y: points.headLeft.y }
            PathLine { x: points.tip.x; y: points.tip.y }
            PathLine { x: points.headRight.x; y: points.headRight.y }
        }
    }

    // The shadow: the same stroke a little lower, wider and faint.
    ArrowStroke {
        y: 2
        strokeColor: Qt.rgba(0, 0, 0, 0.3)
        lineWidth: 5
    }
    ArrowStroke {
        objectName: "coachmarkArrowStroke"
        strokeColor: arrow.color
    }
}
