pragma ComponentBehavior: Bound

import QtQuick
import Plumora.Companion
import Plumora.Desktop.Stage
import Plumora.Progression

// The desktop stage: the screen-sized layer on whose floor the companion stands. The stage
// state computes every place once per evaluation; this view lays the stage's layers into the
// viewport, one row per slot of the layer table, stacked by z-index (equal z in table order),
// each present while the state mounts it and filled from `layerComponents`.
//
// A feature registers its layer with the stage state's layer registry, naming the file that draws
// it; the stage loads that file by its address while the layer is mounted. A slot of the stage's
// own table is filled by a component in `layerComponents` under the slot's name.
// The item is made inside its layer, which it fills by anchoring to its parent. It gets
// `stageView` (this view) and `stageState` when it declares them, and reads what it needs from
// there: stage size, anchors, the glass theme inputs.
Item {
    id: root
    objectName: "desktopCompanionStage"

    // The stage's computed state (DesktopCompanionStageState); without it only the companion
    // shows, over the whole container.
    property DesktopCompanionStageState stageState: null
    // The figure's scene and animation.
    property CompanionSceneModel companionStage: null
    // The render position.
    property DesktopCompanionPositionModel companionPosition: null
    // The stage model: drag, flight, walk, turn and scale.
    property DesktopStageModel stageModel: null
    // Render time in seconds for the frame-driven looks.
    property real renderSeconds: 0

    readonly property rect stageViewport: root.stageState
        ? root.stageState.stageViewport : Qt.rect(0, 0, root.width, root.height)

    // The presence bubble's view, handed to the companion layer (see DesktopCompanionPositionedLayers).
    property Component presenceBubbleComponent: null
    // The pointer surface over the figure, handed to the companion layer as well.
    property Component figureInteractionComponent: null
    // The floats' triggers and who draws the sleep bursts; either may be none.
    property ProgressionDisplayModel progressionDisplay: null
    // The XP gains and level-ups of the active companion.
    property ProgressionModel progression: null
    property SleepZBurstSource sleepZBursts: null

    // Slot name to component, one line per slot of the stage's own; a feature's layer names the
    // file that draws it instead. `defaultLayerComponents` keeps the stage's own.
    readonly property var defaultLayerComponents: ({
        "companion": companionComponent,
        "petFloat": petFloatComponent,
        "xpGainFloat": xpGainFloatComponent,
        "levelUpFloat": levelUpFloatComponent,
        "sleepZFloat": sleepZFloatComponent
    })
    property var layerComponents: root.defaultLayerComponents

    readonly property var layerTable: root.stageState
        ? root.stageState.layerTable : [{ "slot": "companion", "z": 0, "hits": "on", "owner": "" }]
    readonly property var mountedLayers: root.stageState ? root.stageState.mountedLayers : ["companion"]

    Component.onCompleted: {
        if (root.stageState)
            root.stageState.stageAppeared()
    }

    Binding {
        target: root.stageState
        property: "containerSize"
        value: Qt.size(root.width, root.height)
        when: root.stageState !== null
    }

    Item {
        id: viewport
        objectName: "stageViewport"
        x: root.stageViewport.x
        y: root.stageViewport.y
        width: root.stageViewport.width
        height: root.stageViewport.height

        Repeater {
            model: root.layerTable

            Item {
                id: layer

                required property var modelData
                readonly property bool mounted: root.mountedLayers.indexOf(layer.modelData.slot) >= 0
                // A layer a feature registered has a file of its own instead.
                readonly property Component content: root.layerComponents[layer.modelData.slot]
                    ?? (layer.modelData.file ? registeredLayerFile : null)

                objectName: "stageLayer_" + layer.modelData.slot
                width: viewport.width
                height: viewport.height
                z: layer.modelData.slot === "companion" && root.stageState ? root.stageState.companionLayerZ
                                                                           : layer.modelData.z
                visible: layer.mounted
                enabled: layer.modelData.hits !== "off"

                // A repeater of at most one item rather than a Loader: Qt 6.4's Loader refuses the
                // components bound to this file.
                Repeater {
                    model: layer.mounted && layer.content !== null ? 1 : 0
                    delegate: layer.content
                    onItemAdded: (index, item) => {
                        if ("layerRow" in item)
                            item.layerRow = layer.modelData
                        if ("stageView" in item)
                            item.stageView = root
                        if ("stageState" in item)
                            item.stageState = Qt.binding(() => root.stageState)
                    }
                }
            }
        }
    }

    // A layer a feature registered: its file loads by its address when the layer mounts, with the
    // feature's `model`, and this stage's `stageState` when the file declares it.
    Component {
        id: registeredLayerFile

        Loader {
            id: layerFile
            property var layerRow: null
            anchors.fill: parent
            onLayerRowChanged: layerFile.setSource(layerFile.layerRow.file, { "model": layerFile.layerRow.model })
            onLoaded: {
                if ("stageState" in layerFile.item)
                    layerFile.item.stageState = Qt.binding(() => root.stageState)
            }
        }
    }

    Component {
        id: companionComponent

        DesktopCompanionPositionedLayers {
            objectName: "desktopStageCompanion"
            anchors.fill: parent
            stageState: root.stageState
            companionStage: root.companionStage
            companionPosition: root.companionPosition
            stageModel: root.stageModel
            renderSeconds: root.renderSeconds
            presenceBubbleComponent: root.presenceBubbleComponent
            figureInteractionComponent: root.figureInteractionComponent
        }
    }

    // The floats over the companion, placed from the stage's anchors.
    Component {
        id: petFloatComponent

        DesktopPetFloatView {
            anchors.fill: parent
            trigger: root.progressionDisplay ? root.progressionDisplay.petFloatTrigger : 0
            anchor: root.stageState ? root.stageState.presenceBubbleCenter : Qt.point(0, 0)
            renderSeconds: root.renderSeconds
            stageState: root.stageState
        }
    }

    Component {
        id: xpGainFloatComponent

        DesktopXPGainFloatView {
            anchors.fill: parent
            events: root.progression ? root.progression.floats.xpGainEvents : []
            activeCompanionID: root.progression ? root.progression.activeCompanionID : ""
            anchor: root.stageState ? root.stageState.xpGainFloatAnchor : Qt.point(0, 0)
            renderSeconds: root.renderSeconds
            stageState: root.stageState
        }
    }

    Component {
        id: levelUpFloatComponent

        DesktopLevelUpFloatView {
            anchors.fill: parent
            events: root.progression ? root.progression.floats.levelUpEvents : []
            activeCompanionID: root.progression ? root.progression.activeCompanionID : ""
            anchor: root.stageState ? root.stageState.presenceBubbleCenter : Qt.point(0, 0)
            renderSeconds: root.renderSeconds
            stageState: root.stageState
        }
    }

    Component {
        id: sleepZFloatComponent

        DesktopSleepZFloatView {
            anchors.fill: parent
            trigger: root.progressionDisplay ? root.progressionDisplay.sleepZFloatTrigger : 0
            anchor: root.stageState ? root.stageState.presenceBubbleCenter : Qt.point(0, 0)
            renderSeconds: root.renderSeconds
            stageState: root.stageState
            burstSource: root.sleepZBursts
        }
    }
}
