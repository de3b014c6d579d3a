import QtQuick
import QtQuick.Window
import Plumora.Chat
import Plumora.Companion
import Plumora.Desktop.Interaction
import Plumora.Desktop.Locomotion
import Plumora.Desktop.Placement
import Plumora.Desktop.Stage
import Plumora.Progression

// The overlay root: covers the whole screen and stays transparent wherever nothing is shown. Its
// children are the rows of the overlay's slot table, stacked by their z-index (rows of equal
// z-index in table order); a row draws only while the root state mounts it, and only when a
// feature has given its slot a component.
Item {
    id: root
    objectName: "overlayRoot"

    // The desktop companion's scene and animation (`scene`, `animationName` and
    // `selectedPackID`), handed in by the shell.
    property CompanionSceneModel companionStage: null
    // Where the companion stands (progress along the floor, lift, facing); none leaves it near
    // the bottom of the screen, a little right of the centre.
    property DesktopCompanionPositionModel companionPosition: null
    // The desktop stage model (drag, flight, walk, turn and scale shape the shadow); may be none.
    property DesktopStageModel stageModel: null
    // Which rows exist; without it only the desktop stage shows.
    property OverlayRootState rootState: null
    // What the desktop stage computed; may be none.
    property DesktopCompanionStageState stageState: null
    // The presence bubble's view over the desktop companion; filled by the bubble's feature.
    property Component presenceBubbleComponent: presenceBubble
    // The notch dashboard's values, the sleep bursts, the placement (the activation banner) and
    // the floats' triggers; each may be none.
    property NotchOverlayDashboardModel notchDashboard: null
    property SleepZBurstSource sleepZBursts: null
    property PlacementModel placement: null
    property ProgressionDisplayModel progressionDisplay: null
    // The desktop chat composer; may be none.
    property DesktopChatComposerModel desktopChatComposer: null
    // The docked chat nook; may be none.
    property DesktopChatNookModel chatNook: null
    // The interaction controller: the radial action menu.
    property DesktopInteractionController desktopInteraction: null
    // The pointer sampler behind gaze and petting, hosted by the radial layer.
    property DesktopCursorAttentionTracker cursorAttentionTracker: null
    // Render time in seconds for the frame-driven looks, when no stage state gives it.
    property real renderSeconds: 0

    // The component of each slot, by slot name. Features add theirs; a slot without one stays
    // empty.
    property var slotComponents: ({
        "desktopStage": desktopStageComponent,
        "notchDashboard": notchDashboardComponent,
        "activationBanner": activationBannerComponent
    })

    readonly property var slotTable: root.rootState
        ? root.rootState.slotTable : [{ "slot": "desktopStage", "z": 0, "hits": "own", "owner": "", "transition": "none" }]
    readonly property var mountedSlots: root.rootState ? root.rootState.mountedSlots : ["desktopStage"]
    readonly property var changeSpring: root.rootState ? root.rootState.changeSpring : ({})

    // The overlay coming on screen gives everything held back its chance; leaving it, the
    // suppression track stops and the overlay is lowered.
    readonly property bool onScreen: root.Window.window !== null && root.Window.window.visible
    onOnScreenChanged: {
        if (!root.rootState)
            return
        if (root.onScreen)
            root.rootState.overlayAppeared()
        else
            root.rootState.overlayDisappeared()
    }

    // Draws the snap platforms while the companion is dragged; filled by the locomotion feature.
    property Component snapPlatformOverlay: root.stageModel ? snapPlatformComponent : null

    // Qt 6.4's Loader refuses bound components, and its qmllint takes outer ids only in bound ones.
    // qmllint disable unqualified
    Component {
        id: snapPlatformComponent

        Item {
            SnapPlatformDebugOverlay {
                readonly property rect viewport: root.stageState ? root.stageState.stageViewport
                                                                 : Qt.rect(0, 0, root.width, root.height)
                x: viewport.x
                y: viewport.y
                width: viewport.width
                height: viewport.height
                stage: root.stageModel
                avatarSize: root.stageState ? root.stageState.avatarSize : Qt.size(0, 0)
                renderSeconds: root.stageState ? root.stageState.renderSeconds : root.renderSeconds
            }
        }
    }
    // qmllint enable unqualified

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
                enabled: row.fades && root.changeSpring.spring !== undefined
                SpringAnimation {
                    spring: root.changeSpring.spring ?? 1
                    damping: root.changeSpring.damping ?? 1
                    mass: root.changeSpring.mass ?? 1
                    epsilon: 0.005
                }
            }

            Loader {
                anchors.fill: parent
                active: row.visible && root.slotComponents[row.modelData.slot] !== undefined
                sourceComponent: root.slotComponents[row.modelData.slot] ?? null
            }
        }
        // qmllint enable unqualified
    }

    Loader {
        objectName: "snapPlatformOverlay"
        anchors.fill: parent
        z: 998
        enabled: false
        active: root.snapPlatformOverlay !== null
        sourceComponent: root.snapPlatformOverlay
    }

    // Qt 6.4's Loader refuses bound components, and its qmllint takes outer ids only in bound ones.
    // qmllint disable unqualified
    Component {
        id: desktopStageComponent

        DesktopCompanionStageView {
            objectName: "desktopStage"
            stageState: root.stageState
            companionStage: root.companionStage
            companionPosition: root.companionPosition
            stageModel: root.stageModel
            renderSeconds: root.stageState ? root.stageState.renderSeconds : root.renderSeconds
            presenceBubbleComponent: root.presenceBubbleComponent
            progressionDisplay: root.progressionDisplay
            sleepZBursts: root.sleepZBursts
            chatComposer: root.desktopChatComposer
            chatNook: root.chatNook
            interaction: root.desktopInteraction
            cursorAttentionTracker: root.cursorAttentionTracker
            figureInteractionComponent: root.desktopInteraction ? figureInteraction : null
        }
    }

    Component {
        id: figureInteraction

        DesktopCompanionInteractionItem {
            property DesktopCompanionPositionedLayers positionedLayers: null
            objectName: "desktopCompanionInteraction"
            anchors.fill: parent
            controller: root.desktopInteraction
            stage: positionedLayers
            renderView: positionedLayers ? positionedLayers.figureView : null
            interactionEnabled: positionedLayers !== null && positionedLayers.figureInteractive
        }
    }

    Component {
        id: notchDashboardComponent

        NotchOverlayDashboardView {
            dashboard: root.notchDashboard
            companionStage: root.companionStage
            host: root.companionStage
            renderSeconds: root.stageState ? root.stageState.renderSeconds : root.renderSeconds
            sleepZTrigger: root.progressionDisplay ? root.progressionDisplay.notchSleepZFloatTrigger : 0
            burstSource: root.sleepZBursts
        }
    }

    Component {
        id: activationBannerComponent

        CompanionActivationBannerView {
            objectName: "activationBanner"
            message: root.placement ? root.placement.activationBannerMessage : ""
            placement: root.companionStage ? root.companionStage.activePlacement : "desktop"
            renderSeconds: root.stageState ? root.stageState.renderSeconds : root.renderSeconds
            // The banner starts now, on the render clock, even when the clock was resting; a
            // banner for the next companion starts again.
            animationStartedAt: root.stageState ? root.stageState.startTimedLook(4) : -1
            onMessageChanged: {
                if (root.stageState)
                    animationStartedAt = root.stageState.startTimedLook(4)
            }
        }
    }

    Component {
        id: presenceBubble

        DesktopPresenceBubble {
            property DesktopCompanionPositionedLayers positionedLayers: null
            text: positionedLayers ? positionedLayers.bubbleText : ""
            maxWidth: positionedLayers ? positionedLayers.bubbleLayout.maxWidth ?? 180 : 180
            attachmentSide: positionedLayers ? positionedLayers.bubbleLayout.attachmentSide ?? "center" : "center"
            trailHeadAnchorX: positionedLayers ? positionedLayers.bubbleLayout.trailHeadAnchorX ?? 90 : 90
            hasScaleAnchorOverride: positionedLayers !== null && positionedLayers.bubbleLayout.scaleAnchor !== undefined
            scaleAnchorOverride: hasScaleAnchorOverride ? positionedLayers.bubbleLayout.scaleAnchor : Qt.point(0.5, 1)
            showsWorkingDots: positionedLayers ? positionedLayers.bubbleShowsWorkingDots : false
            workingDots: Component {
                DesktopChatThinkingDots {
                    ink: "white"
                    seconds: root.renderSeconds
                }
            }
            emotionMood: root.stageState ? root.stageState.bubbleEmotionMood : ""
            usesReducedMotionEntrance: positionedLayers ? positionedLayers.usesReducedMotionEntrance : false
            knockTappable: root.stageState !== null && root.stageState.knockBubbleShown
            onKnockTap: root.stageState.knockTap()
        }
    }
    // qmllint enable unqualified
}
