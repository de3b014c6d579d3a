import QtQuick
import QtQuick.Window
import Plumora.Desktop.Stage
import Plumora.Desktop.Interaction
import Plumora.Desktop.Locomotion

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
    // What the desktop stage computed (a DesktopCompanionStageState); may be none.
    property QtObject stageState: null
    // The presence bubble's view over the desktop companion; filled by the bubble's feature.
    property Component presenceBubbleComponent: presenceBubble
    // The notch dashboard's values (NotchOverlayDashboardModel), the sleep bursts
    // (SleepZBurstSource), the placement (PlacementModel: the activation banner) and the floats'
    // triggers (ProgressionDisplayModel); each may be none.
    property QtObject notchDashboard: null
    property QtObject sleepZBursts: null
    property QtObject placement: null
    property QtObject progressionDisplay: null
    // The desktop chat composer (DesktopChatComposerModel); may be none.
    property QtObject desktopChatComposer: null
    // The docked chat nook (DesktopChatNookModel); may be none.
    property QtObject chatNook: null
    // The interaction controller (DesktopInteractionController): the radial action menu.
    property QtObject desktopInteraction: null
    // The pointer sampler behind gaze and petting, hosted by the radial layer.
    property QtObject cursorAttentionTracker: null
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

    Repeater {
        model: root.slotTable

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
    }

    Loader {
        objectName: "snapPlatformOverlay"
        anchors.fill: parent
        z: 998
        enabled: false
        active: root.snapPlatformOverlay !== null
        sourceComponent: root.snapPlatformOverlay
    }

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
            property Item positionedLayers: null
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
            property QtObject positionedLayers: null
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
}
