import QtQuick
import QtQuick.Shapes

// The companion's ground shadow: an ellipse filled from its centre outwards, dark near the
// middle and clear at the rim. Its size and place come from the stage; it takes no clicks.
Shape {
    id: root

    enabled: false

    ShapePath {
        strokeColor: "transparent"
        fillGradient: RadialGradient {
            centerX: root.width / 2
            centerY: root.height / 2
            centerRadius: Math.max(4, root.width / 2)
            focalX: root.width / 2
            focalY: root.height / 2
            focalRadius: 4
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.22) }
            GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.075) }
            GradientStop { position: 1; color: "transparent" }
        }
        startX: 0
        startY: root.height / 2
        PathArc {
            x: root.width
            y: root.height / 2
            radiusX: root.width / 2
            radiusY: root.height / 2
        }
        PathArc {
            x: 0
            y: root.height / 2
            radiusX: root.width / 2
            radiusY: root.height / 2
        }
    }
}
