import QtQuick
import Plumora.Browser
import Plumora.DesignSystem
import Plumora.Desktop.Interaction
import Plumora.Desktop.Locomotion
import Plumora.Desktop.Stage
import Plumora.Gags
import Plumora.Onboarding
import Plumora.Reminders
import Plumora.Shell
import Plumora.Social.Emoji
import Plumora.Tools

// The overlay root: covers the whole screen and stays transparent wherever nothing is shown. Its
// children are the rows of the overlay's slot table, stacked by their z-index (rows of equal
// z-index in table order); a row draws only while the root state mounts it, and only when a
// feature has given its slot a component.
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

    // The component of each slot, by slot name. Features add theirs; a slot without one stays
    // empty.
    property var slotComponents: ({
        "desktopStage": desktopStageComponent,
        "doruJobChase": root.parts.doruJobChase ? jobChaseComponent : undefined,
        "doruArrivalFire": root.parts.doruArrival ? arrivalFireComponent : undefined,
        "activationBanner": activationBannerComponent
    })
    // The file of a slot whose view loads by its address while the slot is mounted, "" for the
    // others: none of these shows at launch, and a type named in this file would load with it,
    // with everything it imports. Each file takes this root as its `overlay`.
    function slotSource(slot: string): string {
        switch (slot) {
        case "notchDashboard":
            return "OverlayNotchDashboardSlot.qml"
        case "companionSelector":
            return "OverlayCompanionSelectorSlot.qml"
        case "rewardReveal":
            return "OverlayRewardRevealSlot.qml"
        case "friendHelpRequest":
            return "OverlayFriendHelpRequestSlot.qml"
        case "friendGiftDelivery":
            return "OverlayFriendGiftDeliverySlot.qml"
        case "devCourierTuning":
            return "OverlayDevCourierTuningSlot.qml"
        case "friendEmojiReceiveDelivery":
            return "OverlayFriendEmojiReceiveDeliverySlot.qml"
        }
        return ""
    }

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

    // Draws the snap platforms while the companion is dragged; filled by the locomotion feature.
    property Component snapPlatformOverlay: root.parts.stageModel ? snapPlatformComponent : null

    // Qt 6.4's Loader refuses bound components, and its qmllint takes outer ids only in bound ones.
    // qmllint disable unqualified
    Component {
        id: snapPlatformComponent

        Item {
            SnapPlatformDebugOverlay {
                readonly property rect viewport: root.parts.stageState ? root.parts.stageState.stageViewport
                                                                 : Qt.rect(0, 0, root.width, root.height)
                x: viewport.x
                y: viewport.y
                width: viewport.width
                height: viewport.height
                stage: root.parts.stageModel
                avatarSize: root.parts.stageState ? root.parts.stageState.avatarSize : Qt.size(0, 0)
                renderSeconds: root.parts.stageState ? root.parts.stageState.renderSeconds : root.renderSeconds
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

                // A slot with a file of its own: it loads while the row shows, see follow().
                readonly property string address: root.slotSource(row.modelData.slot)
                readonly property bool wanted: row.visible && content.address !== ""

                function follow() {
                    if (content.address === "")
                        return
                    if (!content.wanted)
                        content.source = ""
                    else if (content.item === null)
                        content.setSource(content.address, { "overlay": root })
                }

                anchors.fill: parent
                // The selector island takes the keys while the overlay holds the keyboard.
                focus: row.modelData.slot === "companionSelector"
                active: content.address !== "" || (row.visible && root.slotComponents[row.modelData.slot] !== undefined)
                sourceComponent: root.slotComponents[row.modelData.slot] ?? null
                onWantedChanged: content.follow()
                Component.onCompleted: content.follow()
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
            id: stageView
            objectName: "desktopStage"
            stageState: root.parts.stageState
            companionStage: root.parts.companionStage
            companionPosition: root.parts.companionPosition
            stageModel: root.parts.stageModel
            renderSeconds: root.parts.stageState ? root.parts.stageState.renderSeconds : root.renderSeconds
            presenceBubbleComponent: root.presenceBubbleComponent
            progressionDisplay: root.parts.progressionDisplay
            progression: root.parts.progression
            sleepZBursts: root.parts.sleepZBursts
            chatComposer: root.parts.desktopChatComposer
            chatNook: root.parts.chatNook
            browserAgent: root.parts.browserAgent
            radialControlsComponent: root.parts.desktopInteraction ? radialControls : null
            figureInteractionComponent: root.parts.desktopInteraction ? figureInteraction : null
            layerComponents: Object.assign({}, stageView.defaultLayerComponents, {
                "motivationalNoteBubble": root.parts.motivationalNote ? motivationalNoteCard : null,
                "integrationOfferBubble": root.parts.integrationOffer ? integrationOfferBubble : null,
                "browserActivityDot": root.parts.browserAgent ? browserActivityDotLayer : null,
                "waterReminderBubble": root.parts.waterReminder ? waterReminderBubble : null,
                "stretchReminderBubble": root.parts.stretchReminder ? stretchReminderBubble : null,
                "doruEvents": root.parts.doruCall ? doruEventsLayer : null,
                "windowVacuum": root.parts.windowVacuum ? windowVacuumLayer : null,
                "brainrotPartyLights": root.parts.brainrotMusic ? partyLightsLayer : null,
                "doomscrollSwarm": root.parts.doomscrollSwarm ? doomscrollSwarmLayer : null,
                "onboardingCoachmark": root.parts.onboardingCoachmark ? onboardingCoachmarkLayer : null,
                "onboardingCloudCast": root.parts.onboardingCloudCast ? onboardingCloudCastLayer : null,
                "onboardingAutumnLeaf": root.parts.onboardingAutumnLeaf ? onboardingAutumnLeafLayer : null,
                "cameraCapture": root.parts.cameraFraming ? cameraCapture : null,
                "cameraReview": root.parts.cameraReview ? cameraReview : null,
                "voicePill": root.parts.voiceOverlay ? voicePill : null,
                "voiceTrumpet": root.parts.voiceOverlay ? voiceTrumpet : null,
                "emojiCourier": root.parts.friendEmojiSendMotion ? emojiCourierLayer : null,
                "narratorSubtitle": narratorSubtitleLayer,
                "narratorSkip": narratorSkipLayer
            })
        }
    }

    // The tools' first-use question, a dialog window of its own above the desktop.
    ToolConsentWindow {
        consent: root.parts.toolConsent
    }

    // The reminders' bubbles, cards of the stage.
    // The note of the day and the reminders' bubbles, cards of the stage.
    Component {
        id: motivationalNoteCard

        DesktopMotivationalNoteCard {
            session: root.parts.motivationalNote
        }
    }

    // The offer to connect a cloud app, a card of the stage.
    Component {
        id: integrationOfferBubble

        DesktopIntegrationOfferBubble {
            bubble: root.parts.integrationOffer
        }
    }

    // The browser agent's dot beside the companion, a layer of the stage.
    Component {
        id: browserActivityDotLayer

        Item {
            property DesktopCompanionStageState stageState: null

            anchors.fill: parent

            DesktopBrowserActivityDot {
                readonly property point center: parent.stageState ? parent.stageState.browserActivityDotPosition
                                                                  : Qt.point(0, 0)

                session: root.parts.browserAgent
                x: center.x - width / 2
                y: center.y - height / 2

                Behavior on x {
                    SpringAnimation { spring: 6; damping: 0.84 }
                }
                Behavior on y {
                    SpringAnimation { spring: 6; damping: 0.84 }
                }
            }
        }
    }

    Component {
        id: waterReminderBubble

        DesktopWaterReminderBubble {
            session: root.parts.waterReminder
        }
    }

    Component {
        id: stretchReminderBubble

        DesktopStretchReminderBubble {
            session: root.parts.stretchReminder
        }
    }

    // The camera's framing overlay and review sheet, layers of the stage. Each loads by its address
    // when the camera first shows, not with the overlay at launch.
    Component {
        id: cameraCapture

        Loader {
            id: captureLoader
            property DesktopCompanionStageState stageState: null
            anchors.fill: parent
            Component.onCompleted: setSource("qrc:/qt/qml/Plumora/Camera/DesktopCameraCaptureOverlay.qml",
                                             { "model": root.parts.cameraFraming,
                                               "stageState": Qt.binding(() => captureLoader.stageState) })
            focus: true
        }
    }

    Component {
        id: cameraReview

        Loader {
            anchors.fill: parent
            Component.onCompleted: setSource("qrc:/qt/qml/Plumora/Camera/DesktopCameraReviewSheet.qml",
                                             { "model": root.parts.cameraReview })
            focus: true
        }
    }

    // The onboarding's card, centred on the point the stage keeps for it (beside a radial button,
    // above the head or above the composer).
    Component {
        id: onboardingCoachmarkLayer

        Item {
            id: coachmarkLayer
            property DesktopCompanionStageState stageState: null
            anchors.fill: parent

            DesktopOnboardingCoachmarkView {
                look: root.parts.onboardingCoachmark
                reduceMotion: PlumoraAccessibility.reduceMotion
                clock: root.parts.onboardingCoachmark.viewClock
                x: coachmarkLayer.stageState ? coachmarkLayer.stageState.coachmarkPosition.x - width / 2 : 0
                y: coachmarkLayer.stageState ? coachmarkLayer.stageState.coachmarkPosition.y - height / 2 : 0
            }
        }
    }

    // The onboarding's sky and falling leaf over the stage while a companion arrives.
    Component {
        id: onboardingCloudCastLayer

        OnboardingCloudCastLayerView {
            sky: root.parts.onboardingCloudCast
        }
    }

    Component {
        id: onboardingAutumnLeafLayer

        OnboardingAutumnLeafLayerView {
            leaf: root.parts.onboardingAutumnLeaf
        }
    }

    // The voice pill and the voice trumpet, layers of the stage; each loads by its address when a
    // voice session first shows.
    Component {
        id: voicePill

        Loader {
            id: pillLoader
            property DesktopCompanionStageState stageState: null
            anchors.fill: parent
            Component.onCompleted: setSource("qrc:/qt/qml/Plumora/Voice/Views/VoicePillStageLayer.qml",
                                             { "voice": root.parts.voiceOverlay,
                                               "stageState": Qt.binding(() => pillLoader.stageState) })
        }
    }

    Component {
        id: voiceTrumpet

        Loader {
            id: trumpetLoader
            property DesktopCompanionStageState stageState: null
            anchors.fill: parent
            Component.onCompleted: setSource("qrc:/qt/qml/Plumora/Voice/Views/VoiceTrumpetStageLayer.qml",
                                             { "voice": root.parts.voiceOverlay,
                                               "stageState": Qt.binding(() => trumpetLoader.stageState) })
        }
    }

    // The user's companion carrying a sent emoji away and back, in place of the resting figure.
    Component {
        id: emojiCourierLayer

        FriendEmojiSendMotionOverlay {
            motion: root.parts.friendEmojiSendMotion
        }
    }

    // The onboarding narrator's line under the top edge, and the button that skips the narration.
    Component {
        id: narratorSubtitleLayer

        ExtendedNarratorSubtitleLayer {}
    }

    Component {
        id: narratorSkipLayer

        ExtendedNarratorSkipLayer {}
    }

    // The gags' controls on the stage: the call's dismiss button.
    Component {
        id: doruEventsLayer

        DoruEventsLayer {
            call: root.parts.doruCall
            peek: root.parts.doruPeek
        }
    }

    // The job chase's pursuer along the stage floor, a row of its own above the stage.
    Component {
        id: jobChaseComponent

        DoruJobChaseLayer {
            chase: root.parts.doruJobChase
            stageState: root.parts.stageState
        }
    }

    // The arrival's fire over the whole desktop, a row of its own above the stage.
    Component {
        id: arrivalFireComponent

        DoruArrivalFireLayer {
            arrival: root.parts.doruArrival
        }
    }

    // The window vacuum's flight into the figure's mouth.
    Component {
        id: windowVacuumLayer

        WindowVacuumLayer {
            vacuum: root.parts.windowVacuum
        }
    }

    // The party lights over the dancing companion.
    Component {
        id: partyLightsLayer

        BrainrotPartyLightsLayer {
            music: root.parts.brainrotMusic
        }
    }

    // The doomscroll swarm's clones over the desktop.
    Component {
        id: doomscrollSwarmLayer

        DoomscrollSwarmLayer {
            swarm: root.parts.doomscrollSwarm
        }
    }

    // The radial action menu round the companion, a layer of the stage.
    Component {
        id: radialControls

        DesktopRadialControlsLayer {
            anchors.fill: parent
            interaction: root.parts.desktopInteraction
            stageState: root.parts.stageState
            chatComposer: root.parts.desktopChatComposer
            cursorAttentionTracker: root.parts.cursorAttentionTracker
            cameraAvailable: root.parts.cameraFraming !== null
            onCameraRequested: root.parts.cameraFraming.open()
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
        }
    }

    Component {
        id: activationBannerComponent

        CompanionActivationBannerView {
            objectName: "activationBanner"
            message: root.parts.placement ? root.parts.placement.activationBannerMessage : ""
            placement: root.parts.companionStage ? root.parts.companionStage.activePlacement : "desktop"
            renderSeconds: root.parts.stageState ? root.parts.stageState.renderSeconds : root.renderSeconds
            // The banner starts now, on the render clock, even when the clock was resting; a
            // banner for the next companion starts again.
            animationStartedAt: root.parts.stageState ? root.parts.stageState.startTimedLook(4) : -1
            onMessageChanged: {
                if (root.parts.stageState)
                    animationStartedAt = root.parts.stageState.startTimedLook(4)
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
            emotionMood: root.parts.stageState ? root.parts.stageState.bubbleEmotionMood : ""
            usesReducedMotionEntrance: positionedLayers ? positionedLayers.usesReducedMotionEntrance : false
            knockTappable: root.parts.stageState !== null && root.parts.stageState.knockBubbleShown
            onKnockTap: root.parts.stageState.knockTap()
        }
    }
    // qmllint enable unqualified
}
