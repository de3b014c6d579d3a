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

    Loader {
        objectName: "topTrail"
        active: container.trailPlacement === "top"
                || container.trailPlacement === "topReserved"
        visible: active
        width: container.width
        height: active ? 46 : 0
        sourceComponent: container.trailPlacement === "top" ? mirroredTrail : reservedBand
    }

    // Qt 6.4's Loader refuses bound components, and its qmllint takes outer ids only in bound ones.
    // qmllint disable unqualified
    Component {
        id: mirroredTrail
        PlumoraGlassThoughtBubbleTrail {
            mirrored: true
            headAnchorX: container.headAnchorX
            alignmentName: container.alignment
            emphasis: container.emphasis
            theme: container.theme
        }
    }
    // qmllint enable unqualified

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
        // Qt 6.4's Loader refuses bound components, and its qmllint takes outer ids only in bound ones.
        // qmllint disable unqualified
        sourceComponent: PlumoraGlassThoughtBubbleTrail {
            headAnchorX: container.headAnchorX
            alignmentName: container.alignment
            emphasis: container.emphasis
            theme: container.theme
        }
        // qmllint enable unqualified
    }
}
