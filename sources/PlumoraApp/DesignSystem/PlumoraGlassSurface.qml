import QtQuick

// A flat glass surface as a surface table answers it: white fill, tint wash, inner hairline.
Item {
    id: surface

    // A map from PlumoraSurfaces: fill, tint, border, borderWidth.
    required property var style
    // Corner radius; half the height draws a capsule, and a circle when square.
    property real radius: height / 2

    Rectangle {
        objectName: "surfaceFill"
        anchors.fill: parent
        radius: surface.radius
        color: surface.style.fill
    }

    Rectangle {
        objectName: "surfaceTint"
        anchors.fill: parent
        radius: surface.radius
        color: surface.style.tint
        visible: surface.style.tint.a > 0
    }

    Rectangle {
        objectName: "surfaceBorder"
        anchors.fill: parent
        radius: surface.radius
        color: "transparent"
        border.width: surface.style.borderWidth
        border.color: surface.style.border
    }
}
