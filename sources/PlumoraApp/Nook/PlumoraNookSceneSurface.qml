pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import Plumora.Nook

// One room as the model lays it out: background (or its gradient), decorations, furniture, the
// companion the caller draws, and, while editing, a target per slot that takes taps and drops.
// Art is pixel art: drawn without smoothing and fitted into its frame; the background covers the
// room, so a room drawn for the notch's long shape still fills a preview of another shape. Cut to the notch outline,
// the room's pictures are drawn only inside it; the companion and the slot targets stand inside
// the outline's body.
Item {
    id: root
    objectName: "nookSceneSurface"

    property NookRoomModel room: null
    // Reading the art's singleton installs its image provider on this engine before any picture
    // loads.
    readonly property bool artProviderInstalled: PlumoraNookArt !== null
    property bool editing: false
    property real couchScaleBoost: 1
    property real couchLift: 0
    property real windowScaleBoost: 1
    property real windowLift: 0
    property real decorOutwardShift: 0
    // The room under the notch: the notch outline with these radii (NookMaskOutline).
    property bool cutToOutline: false
    property real outlineTopRadius: 4
    property real outlineBottomRadius: 8
    // Draws the companion in the frame it is given; none leaves the seat empty.
    property Component companion: null

    // An enabled slot target was tapped.
    signal slotTapped(string slotID)
    // A furniture item was dropped: the slot first, then the item.
    signal slotDropped(string slotID, string itemID)

    readonly property NookSceneSurfaceModel layout: surfaceModel

    clip: true

    NookSceneSurfaceModel {
        id: surfaceModel
        room: root.room
        surfaceWidth: root.width
        surfaceHeight: root.height
        editing: root.editing
        couchScaleBoost: root.couchScaleBoost
        couchLift: root.couchLift
        windowScaleBoost: root.windowScaleBoost
        windowLift: root.windowLift
        decorOutwardShift: root.decorOutwardShift
        onItemDropped: (slotID, itemID) => root.slotDropped(slotID, itemID)
    }

    Repeater {
        model: surfaceModel.layerRows

        Item {
            id: layer
            required property string layerRole
            required property string layerID
            required property url source
            required property real layerZ
            required property real layerX
            required property real layerY
            required property real layerWidth
            required property real layerHeight
            required property real offsetX
            required property real offsetY
            required property real artScale
            required property bool targetEnabled
            required property bool showsMarker
            required property string title
            required property real fillOpacity
            required property real lineOpacity

            objectName: "nookLayer_" + layerRole + (layerID.length > 0 ? "_" + layerID : "")
            z: layerZ
            x: layerX + offsetX
            y: layerY + offsetY
            width: layerWidth
            height: layerHeight
            scale: artScale

            NookArtImage {
                anchors.fill: parent
                visible: layer.layerRole !== "gradient" && layer.layerRole !== "companion"
                         && layer.layerRole !== "slotTarget"
                source: visible ? layer.source : ""
                coversFrame: layer.layerRole === "background"
                outlineSize: root.cutToOutline ? Qt.size(root.width, root.height) : Qt.size(0, 0)
                outlineTopRadius: root.outlineTopRadius
                outlineBottomRadius: root.outlineBottomRadius
                frameOrigin: Qt.point(layer.x, layer.y)
                frameScale: layer.scale
            }

            Shape {
                anchors.fill: parent
                visible: layer.layerRole === "gradient"
                ShapePath {
                    strokeWidth: -1
                    fillGradient: LinearGradient {
                        x1: 0; y1: 0
                        x2: layer.width; y2: layer.height
                        GradientStop { position: 0; color: Qt.rgba(0.08, 0.18, 0.22, 1) }
                        GradientStop { position: 0.5; color: Qt.rgba(0.38, 0.27, 0.5, 1) }
                        GradientStop { position: 1; color: Qt.rgba(0.95, 0.61, 0.44, 1) }
                    }
                    // The gradient covers the whole room, so the outline is its own.
                    PathSvg {
                        path: root.cutToOutline
                              ? NookShapes.notchMask(layer.width, layer.height, 0, root.outlineTopRadius,
                                                     root.outlineBottomRadius)
                              : NookShapes.roundedRect(0, 0, layer.width, layer.height, 0)
                    }
                }
            }

            // Clicks pass through the companion to what lies below it.
            Loader {
                anchors.fill: parent
                active: layer.layerRole === "companion" && root.companion !== null
                enabled: false
                sourceComponent: root.companion
            }

            NookSlotTarget {
                anchors.fill: parent
                visible: layer.layerRole === "slotTarget"
                slotID: layer.layerID
                title: layer.title
                interactive: layer.targetEnabled
                showsMarker: layer.showsMarker
                fillOpacity: layer.fillOpacity
                lineOpacity: layer.lineOpacity
                onTapped: root.slotTapped(layer.layerID)
            }
        }
    }

    // Furniture dragged from the editor; refused outside editing mode.
    DropArea {
        objectName: "nookDropArea"
        anchors.fill: parent
        enabled: root.editing
        keys: ["text/plain"]
        onPositionChanged: drag => surfaceModel.dragMoved(drag.x, drag.y)
        onExited: surfaceModel.dragExited()
        onDropped: drop => {
            const proxy = drop.source as NookFurnitureDragProxy
            const text = drop.hasText ? drop.text : (proxy ? proxy.itemID : "")
            if (surfaceModel.drop(drop.x, drop.y, text))
                drop.accept(Qt.CopyAction)
        }
    }
}
