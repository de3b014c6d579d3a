import QtQuick
import Plumora.Desktop.Stage

// The overlay root: covers the whole screen and stays transparent wherever nothing is shown. Its
// children are the rows of the overlay's slot table, stacked by their z-index (rows of equal
// z-index in table order); a row draws only while the root state mounts it, and only when a
// feature has given its slot a component.
Item {
    id: root
    objectName: "overlayRoot"

    // The desktop companion's scene and animation (a NativeSpineCompanionViewHost with `scene`,
    // `animationName` and `selectedPackID`), handed in by the shell.
    property QtObject companionStage: null
    // Where the companion stands (progress along the floor, lift, facing); none leaves it near
    // the bottom of the screen, a little right of the centre.
    property QtObject companionPosition: null
    // The desktop stage model (drag, flight, walk, turn and scale shape the shadow); may be none.
    property QtObject stageModel: null
    // Which rows exist (an OverlayRootState); without it only the desktop stage shows.
    property QtObject rootState: null
    // Render time in seconds for the frame-driven looks.
    property real renderSeconds: 0

    // The component of each slot, by slot name. Features add theirs; a slot without one stays
    // empty.
    property var slotComponents: ({ "desktopStage": desktopStageComponent })

    readonly property var slotTable: root.rootState
        ? root.rootState.slotTable : [{ "slot": "desktopStage", "z": 0, "hits": "own", "owner": "" }]
    readonly property var mountedSlots: root.rootState ? root.rootState.mountedSlots : ["desktopStage"]

    Repeater {
        model: root.slotTable

        Item {
            id: row

            required property var modelData
            readonly property bool mounted: root.mountedSlots.indexOf(row.modelData.slot) >= 0

            objectName: "overlayRow_" + row.modelData.slot
            width: root.width
            height: root.height
            z: row.modelData.z
            visible: row.mounted
            // The root switches off hit testing for rows that never take clicks.
            enabled: row.modelData.hits !== "off"

            Loader {
                anchors.fill: parent
                active: row.mounted && root.slotComponents[row.modelData.slot] !== undefined
                sourceComponent: root.slotComponents[row.modelData.slot] ?? null
            }
        }
    }

    Component {
        id: desktopStageComponent

        DesktopCompanionPositionedLayers {
            objectName: "desktopStage"
            companionStage: root.companionStage
            companionPosition: root.companionPosition
            stageModel: root.stageModel
            renderSeconds: root.renderSeconds
        }
    }
}
