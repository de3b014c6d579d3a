import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Interaction
import Plumora.Desktop.Stage
import Plumora.Shell

// The overlay root: covers the whole screen and stays transparent wherever nothing is shown. Its
// children are the rows of the overlay's slot table, stacked by their z-index (rows of equal
// z-index in table order); a row draws only while the root state mounts it, filled by its
// component (the stage) or by the file its feature registered.
Item {
    id: root
    objectName: "overlayRoot"

    // The model's parts the overlay draws (see DesktopOverlayParts), handed in by the shell; a part
    // that is none leaves out what it would show.
    property desktopOverlayParts parts
    // The presence bubble's view over the desktop companion; filled by the bubble's feature.
    property Component presenceBubbleComponent: presenceBubble
    // Render time in seconds for the frame-driven looks, when no stage state gives it.
    property real renderSeconds: 0

    // The component of each of the root's own slots, by slot name; the features' children name
    // the file that draws them.
    property var slotComponents: ({
        "desktopStage": desktopStageComponent
    })

    readonly property var slotTable: root.parts.rootState
        ? root.parts.rootState.slotTable : [{ "slot": "desktopStage", "z": 0, "hits": "own", "owner": "", "transition": "none" }]
    readonly property var mountedSlots: root.parts.rootState ? root.parts.rootState.mountedSlots : ["desktopStage"]
    readonly property bool changeAnimates: root.parts.rootState ? root.parts.rootState.changeAnimates : false
    readonly property plumoraSpring changeSpring: root.parts.rootState ? root.parts.rootState.changeSpring
                                                                       : PlumoraMotion.spring(1, 1)

    // The overlay coming on screen gives everything held back its chance; leaving it, the
    // suppression track stops and the overlay is lowered.
    readonly property bool onScreen: root.Window.window !== null && root.Window.window.visible
    onOnScreenChanged: {
        if (!root.parts.rootState)
            return
        if (root.onScreen)
            root.parts.rootState.overlayAppeared()
        else
            root.parts.rootState.overlayDisappeared()
    }

    Repeater {
        model: root.slotTable

        // The slot components keep this file unbound (Qt 6.4's Loader refuses bound ones), and
        // its qmllint takes outer ids only in bound components.
        // qmllint disable unqualified
        Item {
            id: row

            required property var modelData
            readonly property bool mounted: root.mountedSlots.indexOf(row.modelData.slot) >= 0
            readonly property bool fades: row.modelData.transition === "opacity"

            objectName: "overlayRow_" + row.modelData.slot
            width: root.width
            height: root.height
            z: row.modelData.z
            // A fading row stays while it fades out; the others go at once.
            opacity: row.mounted ? 1 : 0
            visible: row.mounted || (row.fades && row.opacity > 0.01)
            // The root switches off hit testing for rows that never take clicks.
            enabled: row.modelData.hits !== "off"

            // A fading row follows the spring of the change that mounted or removed it; a change
            // without one shows or removes it at once.
            Behavior on opacity {
                enabled: row.fades && root.changeAnimates
                SpringAnimation {
                    spring: root.changeSpring.spring
                    damping: root.changeSpring.damping
                    mass: root.changeSpring.mass
                    epsilon: 0.005
                }
            }

            Loader {
                id: content

                // A feature's child loads its file by its address while the row shows, with the
                // `model` it is given, so that nothing of the feature loads at launch.
                readonly property string address: row.modelData.file ?? ""
                readonly property bool wanted: row.visible && content.address !== ""

                function follow() {
                    if (content.address === "")
                        return
                    if (!content.wanted)
                        content.source = ""
                    else if (content.item === null)
                        content.setSource(content.address, { "model": row.modelData.model })
                }

                anchors.fill: parent
                // A child that asks for the keys has them while the overlay holds the keyboard.
                focus: row.modelData.takesKeyboard === true
                active: content.address !== "" || (row.visible && root.slotComponents[row.modelData.slot] !== undefined)
                sourceComponent: root.slotComponents[row.modelData.slot] ?? null
                onWantedChanged: content.follow()
                Component.onCompleted: content.follow()
                // What the root knows that a child's file may declare: the stage's state, and the
                // desktop's order of a dialog's answers.
                onLoaded: {
                    if (content.address === "")
                        return
                    if ("stageState" in content.item)
                        content.item.stageState = Qt.binding(() => root.parts.stageState)
                    if ("allowComesFirst" in content.item)
                        content.item.allowComesFirst = root.parts.dialogAllowComesFirst
                }
            }
        }
        // qmllint enable unqualified
    }

    // Qt 6.4's Loader refuses bound components, and its qmllint takes outer ids only in bound ones.
    // qmllint disable unqualified
    Component {
        id: desktopStageComponent

        DesktopCompanionStageView {
            id: stageView
            objectName: "desktopStage"
            stageState: root.parts.stageState
            companionStage: root.parts.companionStage
            companionPosition: root.parts.companionPosition
            stageModel: root.parts.stageModel
            renderSeconds: root.parts.stageState ? root.parts.stageState.lookSeconds : root.renderSeconds
            presenceBubbleComponent: root.presenceBubbleComponent
            progressionDisplay: root.parts.progressionDisplay
            progression: root.parts.progression
            sleepZBursts: root.parts.sleepZBursts
            figureInteractionComponent: root.parts.desktopInteraction ? figureInteraction : null
            layerComponents: stageView.defaultLayerComponents
        }
    }

    Component {
        id: figureInteraction

        DesktopCompanionInteractionItem {
            property DesktopCompanionPositionedLayers positionedLayers: null
            objectName: "desktopCompanionInteraction"
            anchors.fill: parent
            controller: root.parts.desktopInteraction
            stage: positionedLayers
            renderView: positionedLayers ? positionedLayers.figureView : null
            interactionEnabled: positionedLayers !== null && positionedLayers.figureInteractive
            // The companion as a screen reader meets it: its name, what it says, and a press
            // that does what a click does.
            Accessible.role: Accessible.Button
            Accessible.name: positionedLayers && positionedLayers.companionStage
                             ? positionedLayers.companionStage.selectedPackDisplayName : ""
            Accessible.description: positionedLayers && positionedLayers.bubbleShown ? positionedLayers.bubbleText : ""
            Accessible.onPressAction: if (interactionEnabled) controller.handleDesktopCompanionTap()
        }
    }

    // The presence bubble loads by its address when it first shows (OverlayPresenceBubble.qml); the
    // companion's layer hands itself to this loader once it is made, and the loader to the bubble.
    Component {
        id: presenceBubble

        Loader {
            id: bubbleFile
            property DesktopCompanionPositionedLayers positionedLayers: null
            Component.onCompleted: bubbleFile.setSource("OverlayPresenceBubble.qml", { "overlay": root })
            onLoaded: bubbleFile.item.positionedLayers = Qt.binding(() => bubbleFile.positionedLayers)
        }
    }
    // qmllint enable unqualified
}
