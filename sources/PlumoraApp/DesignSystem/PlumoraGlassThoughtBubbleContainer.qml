import QtQuick
import Plumora.DesignSystem

// Content in a glass bubble with a trail of three shrinking circles towards the companion's head.
Column {
    id: container

    property real cornerRadius: 18
    // "leading", "center" or "trailing".
    property string alignment: "center"
    property color tint: PlumoraChrome.brandBlue
    property real emphasis: 0
    property real headAnchorX: width / 2
    // "top", "topReserved", "bottom" or "none".
    property string trailPlacement: "bottom"
    property real horizontalPadding: 14
    property real topPadding: 10
    property real bottomPadding: 10
    property GlassTheme theme: null
    default property alias content: contentSlot.data

    spacing: trailPlacement === "none" ? 0 : 6.5

    component Trail: Item {
        id: trail

        property bool mirrored: false

        width: container.width
        height: 46
        transform: Scale { origin.y: 23; yScale: trail.mirrored ? -1 : 1 }

        ThoughtBubbleTrailGeometry {
            id: geometry
            width: trail.width
            headAnchorX: container.headAnchorX
            alignmentName: container.alignment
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
                readonly property var colours: container.theme
                    ? container.theme.trailSatellite(container.emphasis)
                    : ({ base: Qt.rgba(1, 1, 1, 0.12 + 0.04 * container.emphasis), rim: Qt.rgba(1, 1, 1, 0.54) })
                color: colours.base
                border.width: 1
                border.color: colours.rim
            }
        }
    }

    Loader {
        objectName: "topTrail"
        active: container.trailPlacement === "top"
                || container.trailPlacement === "topReserved"
        visible: active
        width: container.width
        height: active ? 46 : 0
        sourceComponent: container.trailPlacement === "top" ? mirroredTrail : reservedBand
    }

    Component {
        id: mirroredTrail
        Trail { mirrored: true }
    }

    Component {
        id: reservedBand
        // Keeps the room above the bubble and lets clicks through.
        Item { height: 46 }
    }

    Item {
        id: bubble
        objectName: "bubble"
        width: container.width
        height: contentSlot.childrenRect.height + container.topPadding + container.bottomPadding

        PlumoraGlassBubbleBackground {
            anchors.fill: parent
            cornerRadius: container.cornerRadius
            tint: container.tint
            emphasis: container.emphasis
            theme: container.theme
        }

        Item {
            id: contentSlot
            x: container.horizontalPadding
            y: container.topPadding
            width: parent.width - 2 * container.horizontalPadding
            height: childrenRect.height
        }
    }

    Loader {
        objectName: "bottomTrail"
        active: container.trailPlacement === "bottom"
        visible: active
        width: container.width
        height: active ? 46 : 0
        sourceComponent: Trail {}
    }
}
