import QtQuick
import QtQuick.Shapes

// One piece of the connecting comet: a stretch of the capsule's outline, stroked round-capped.
Shape {
    id: root

    required property var points
    property color strokeColor: "white"

    anchors.fill: parent

    ShapePath {
        strokeColor: root.strokeColor
        strokeWidth: 2
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.MiterJoin
        miterLimit: 10

        PathPolyline {
            path: root.points
        }
    }
}
