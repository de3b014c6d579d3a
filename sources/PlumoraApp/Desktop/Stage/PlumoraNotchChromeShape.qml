import QtQuick
import Plumora.Desktop.Stage
import QtQuick.Shapes

// The silhouette of a notch, filled black: the full width at the top flaring inward with the
// top radius, its body's lower corners rounded with the bottom radius. Both radii are limited by
// the rectangle's size.
Shape {
    id: root

    property real topCornerRadius: 7
    property real bottomCornerRadius: 16
    property color fillColor: "black"

    readonly property var radii: NotchLook.outlineRadii(root.width, root.height, root.topCornerRadius,
                                                        root.bottomCornerRadius)
    readonly property real t: root.radii.top
    readonly property real b: root.radii.bottom

    enabled: false
    antialiasing: true

    ShapePath {
        fillColor: root.fillColor
        strokeColor: "transparent"
        fillRule: ShapePath.WindingFill
        startX: 0
        startY: 0
        PathQuad { x: root.t; y: root.t; controlX: root.t; controlY: 0 }
        PathLine { x: root.t; y: root.height - root.b }
        PathQuad { x: root.t + root.b; y: root.height; controlX: root.t; controlY: root.height }
        PathLine { x: root.width - root.t - root.b; y: root.height }
        PathQuad { x: root.width - root.t; y: root.height - root.b; controlX: root.width - root.t; controlY: root.height }
        PathLine { x: root.width - root.t; y: root.t }
        PathQuad { x: root.width; y: 0; controlX: root.width - root.t; controlY: 0 }
        PathLine { x: 0; y: 0 }
    }
}
