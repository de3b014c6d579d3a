import QtQuick
import Plumora.Companion
import Plumora.Desktop.Stage
import Plumora.Rendering
import Plumora.ShellHosts

// The companion on the stage floor: its ground shadow, the figure above it and, while there is a
// line to show, the presence bubble. Only this layer reads the per-frame position, so a frame
// of motion re-evaluates it and nothing around it. The whole stack shakes after a stage impact.
Item {
    id: root

    // The stage's computed state: sizes, the bubble's line and place, the portal look, the shake
    // and the figure's input. None draws the figure alone.
    property DesktopCompanionStageState stageState: null
    // The figure's scene and animation.
    property CompanionSceneModel companionStage: null
    // The render position; none stands the figure a little right of the centre on the floor.
    property DesktopCompanionPositionModel companionPosition: null
    // The stage model whose drag, flight, walk and turn shape the shadow.
    property DesktopStageModel stageModel: null
    // Render time in seconds, the clock of the shake and the portal look (the shadow breathes, and
    // a still picture moves, by the stage state's).
    property real renderSeconds: 0
    // The presence bubble's view. The loaded item gets `positionedLayers` (this item) when it
    // declares it and reads `bubbleText`, `bubbleShowsWorkingDots`, `bubbleLayout` and
    // `usesReducedMotionEntrance` from it; a tap on it calls `stageState.tapHeadLine()`.
    property Component presenceBubbleComponent: null
    // The pointer surface over the figure (taps, drags, the silhouette that takes clicks). The
    // loaded item fills the figure's frame and gets `positionedLayers` (this item) when it
    // declares it, and reads `figureView` and `figureInteractive` from it. None: the whole frame
    // takes plain clicks.
    property Component figureInteractionComponent: null
    // The figure's render view, whose live hit mask is the companion's silhouette; none while a
    // still picture stands in.
    readonly property Item figureView: figure.renderView
    // What the figure plays: the base clip and every track of the model's playback (the scene
    // model's copy for a layer without a stage model).
    readonly property DesktopCompanionRenderPlaybackState renderPlayback: root.stageModel
                                                                           ? root.stageModel.renderPlayback : null
    // No playback, for a layer without a stage model.
    property nativeSpinePlayback noPlayback

    property size figureSize: root.stageState ? root.stageState.avatarSize : Qt.size(220, 220)
    readonly property real companionScale: root.stageModel ? root.stageModel.companionScale : 1
    readonly property size shadowSize: root.stageState ? root.stageState.shadowSize
                                                       : Qt.size(118 * root.companionScale, 22)
    readonly property string packID: root.companionStage ? (root.companionStage.selectedPackID ?? "") : ""
    readonly property bool facingRight: root.companionPosition ? root.companionPosition.facingRight : true
    // Where the figure's frame and its shadow stand. A walk moves them on every render tick: the
    // placement hands those moves to the figure's view and the shadow's window itself, and the
    // items below follow only while they are not held.
    DesktopCompanionFigurePlacement {
        id: placement
        position: root.companionPosition
        stageModel: root.stageModel
        stageState: root.stageState
        stageSize: Qt.size(root.width, root.height)
        figureSize: root.figureSize
        shadowSize: root.shadowSize
        packID: root.packID
        holds: root.holdsItems
        figureView: figure.renderView
        shadowWindow: shadowOutside
    }

    // Each follows the render time only while it can move.
    readonly property var portal: root.stageState
        ? root.stageState.portalStyle(root.stageState.portalStyleMoves ? root.renderSeconds : 0)
        : ({ "scale": 1, "blur": 0, "opacity": 1, "shadowOpacity": 1, "shadowBlur": 0 })
    readonly property point shake: root.stageState
        ? root.stageState.impactShakeOffset(root.stageState.impactShakeMoves ? root.renderSeconds : 0)
        : Qt.point(0, 0)
    readonly property bool bubbleShown: root.stageState !== null && root.stageState.bubbleShown
    readonly property string bubbleText: root.stageState ? root.stageState.bubbleText : ""
    readonly property bool bubbleShowsWorkingDots: root.stageState !== null && root.stageState.bubbleShowsWorkingDots
    readonly property bool usesReducedMotionEntrance: root.stageState !== null
                                                      && root.stageState.usesReducedMotionEntrance
    // The bubble's place for this frame; measured only while it shows.
    readonly property var bubbleLayout: root.bubbleShown
        ? root.stageState.positionedBubbleLayout(root.companionPosition ? root.companionPosition.progress : 0.6,
                                                 root.companionPosition ? root.companionPosition.lift : 0)
        : ({})
    readonly property bool interactive: root.stageState ? root.stageState.companionInteractive : false
    readonly property bool figureInteractive: root.stageState !== null && root.interactive && figure.visible

    // While the figure is drawn in its own window, the overlay's items that follow it (its frame
    // with the hit item, the figure's place in the scene, the shadow) hold still where they stood,
    // the figure's view is told how far the figure has gone since (its shift, which its window,
    // its hit test and the input region add), and the shadow is drawn in a window of its own: a
    // walk then costs the overlay no frame. They go back to the figure's place, and follow it
    // again, as the pointer comes over the overlay (a hover, a press, the radial menu find them
    // where the figure is), while anything moves the whole stack (a shake, the portal's look, a
    // fade), and while the figure or a tile is dragged.
    readonly property bool holdsItems: figure.renderView !== null && figure.renderView.drawsInOwnWindow
                                       && !pointerPresence.inside
                                       && root.stageModel !== null && !root.stageModel.isDragging
                                       && root.stageState !== null && !root.stageState.accessoryDragInProgress
                                       && !root.stageState.impactShakeMoves && !root.stageState.portalStyleMoves
                                       && root.opacity === 1
    OverlayPointerPresence {
        id: pointerPresence
        window: root.Window.window
    }

    function joinMoveOf(view: NativeSpineCompanionView) {
        if (view)
            view.joinMove()
    }

    opacity: root.stageState ? root.stageState.companionOpacity : 1
    Item {
        id: stack
        objectName: "companionStack"
        width: root.width
        height: root.height
        x: root.shake.x
        y: root.shake.y

        // The shadow lies on what the figure stands on and is gone while it is held. Its blur is
        // part of its picture, so no effect pass runs over it.
        DesktopCompanionGroundShadow {
            objectName: "companionGroundShadow"
            x: placement.itemShadowRect.x
            y: placement.itemShadowRect.y
            width: placement.itemShadowRect.width
            height: placement.itemShadowRect.height
            blurRadius: root.portal.shadowBlur + 2
            opacity: root.portal.shadowOpacity
            visible: figure.visible && placement.itemShadowRect.width > 0 && !root.holdsItems
        }

        // The same shadow while the items are held, drawn under the figure in its own window (or,
        // far below it, in a window of its own) that follows the figure.
        GroundShadowWindow {
            id: shadowOutside
            objectName: "companionGroundShadowWindow"
            placedIn: stack
            figureView: figure.renderView
            blurRadius: root.portal.shadowBlur + 2
            opacity: root.portal.shadowOpacity
            shown: root.holdsItems && figure.visible && placement.castsShadow
        }

        // The figure grows or shrinks from its top centre during a move through the notch.
        StageEffect {
            objectName: "companionFigureEffect"
            anchors.fill: parent
            blurRadius: root.portal.blur
            opacity: root.portal.opacity

            DesktopCompanionAvatarView {
                id: figure
                objectName: "desktopCompanion"
                visible: root.companionStage !== null && root.packID !== ""
                x: figureFrame.x
                y: figureFrame.y
                width: root.figureSize.width
                height: root.figureSize.height
                scene: root.companionStage ? root.companionStage.scene : null
                host: root.companionStage
                animationName: root.renderPlayback ? root.renderPlayback.animationName
                                                   : (root.companionStage ? root.companionStage.animationName : "")
                animationLoops: root.renderPlayback ? root.renderPlayback.animationLoops
                                                    : (root.companionStage ? root.companionStage.animationLoops : true)
                playback: root.renderPlayback ? root.renderPlayback.playback
                                              : (root.companionStage ? root.companionStage.playback : root.noPlayback)
                previewSource: root.companionStage ? root.companionStage.previewSource : ""
                // While a load runs the figure shows nothing rather than its still picture.
                allowsMissingSceneFallback: root.companionStage !== null && !root.companionStage.sceneLoadPending
                symbolName: root.companionStage ? root.companionStage.previewSymbolName : "sparkles"
                isWalking: root.stageModel !== null && root.stageModel.isWalking
                isSuspended: root.stageState !== null && root.stageState.companionSuspended
                facing: root.facingRight ? "right" : "left"
                // The skeletal playback runs on the renderer's own clock; only a still picture's
                // idle motion follows the render time, so a drawn scene is not updated every tick.
                // It moves at every tick, not only while the stage's looks run.
                usesInternalPlaybackClock: true
                timelineTime: figure.scene !== null ? 0
                                                    : (root.stageState ? root.stageState.renderSeconds
                                                                       : root.renderSeconds)
                maximumFrameRate: 30
                // A walk's step: the pose due by the next refresh shares the step's frame.
                onXChanged: root.joinMoveOf(figure.renderView)
                onYChanged: root.joinMoveOf(figure.renderView)
                transform: Scale {
                    origin.x: root.figureSize.width / 2
                    origin.y: 0
                    xScale: root.portal.scale
                    yScale: root.portal.scale
                }
            }
        }

        // The figure's frame over it: clicks while the figure is interactive, accessory tiles,
        // and the badge that says a tile would be taken.
        Item {
            id: figureFrame
            objectName: "desktopCompanionFrame"
            x: placement.itemPlace.x
            y: placement.itemPlace.y
            width: root.figureSize.width
            height: root.figureSize.height
            enabled: root.interactive
            // With a pointer surface only the silhouette takes clicks, as the surface's region.
            OverlayInput.interactive: root.figureInteractive && root.figureInteractionComponent === null

            Loader {
                objectName: "figureInteractionSlot"
                anchors.fill: parent
                active: root.figureInteractionComponent !== null
                sourceComponent: root.figureInteractionComponent
                onLoaded: {
                    if ("positionedLayers" in item)
                        item.positionedLayers = root
                }
            }

            TapHandler {
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                enabled: root.stageState !== null && root.figureInteractionComponent === null
                onTapped: (eventPoint, button) => {
                    if (button === Qt.RightButton)
                        root.stageState.secondaryTap()
                    else
                        root.stageState.primaryTap()
                }
            }

            DropArea {
                objectName: "accessoryDropArea"
                anchors.fill: parent
                enabled: root.stageState !== null
                keys: ["application/x-fablewisp-accessory+json"]
                // The figure's frame takes the pointer while one of our tiles is dragged: the
                // drag looks for its target where the overlay takes input.
                OverlayInput.interactive: root.stageState !== null && root.stageState.accessoryDragInProgress
                // A drag from another program has no source here; it never lights the figure.
                onEntered: (drag) => root.stageState.setAccessoryDropTargeted(drag.source !== null)
                onExited: root.stageState.setAccessoryDropTargeted(false)
                onDropped: (drop) => {
                    root.stageState.setAccessoryDropTargeted(false)
                    const format = "application/x-fablewisp-accessory+json"
                    if (root.stageState.acceptAccessoryDrop(format, drop.getDataAsString(format),
                                                            drop.source !== null))
                        drop.accept()
                }
            }

            DesktopAccessoryDropIndicator {
                objectName: "accessoryDropIndicator"
                anchors.centerIn: parent
                shown: root.stageState !== null && root.stageState.accessoryDropTargeted
            }
        }

        Loader {
            id: bubbleLoader
            objectName: "presenceBubbleSlot"
            z: 6
            active: root.bubbleShown && root.presenceBubbleComponent !== null
            sourceComponent: root.presenceBubbleComponent
            x: root.bubbleLayout.center ? root.bubbleLayout.center.x - width / 2 : 0
            y: root.bubbleLayout.center ? root.bubbleLayout.center.y - height / 2 : 0
            // Clicks pass through the bubble unless it shows the tappable head line.
            enabled: root.stageState !== null && root.stageState.tappableHeadLineShown
            onLoaded: {
                if ("positionedLayers" in item)
                    item.positionedLayers = root
            }
        }
    }
}
