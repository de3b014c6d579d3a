import QtQuick
import Plumora.Desktop.Stage
import Plumora.DesignSystem
import Plumora.Rendering

// The companion drawn at the size of this item: the live skeletal scene when one is loaded;
// otherwise, where the caller allows it, the pack's still picture or its symbol, which then bob,
// tilt and pulse a little so they do not look frozen. Still art faces left and is mirrored for a
// figure facing right; the skeletal renderer mirrors the skeleton itself.
Item {
    id: root

    // The loaded scene; none shows a fallback.
    property NativeSpineSceneReference scene: null
    // What the render view asks of the application (a NativeSpineCompanionViewHost).
    property QtObject host: null
    property string animationName: ""
    property bool animationLoops: true
    // The model's multi-track playback (every track, its queue, its time scales); when present the
    // renderer plays it and `animationName` only tells a new request from the last.
    property nativeSpinePlayback playback
    // The pack's still picture; empty when it has none.
    property url previewSource: ""
    // Whether a still picture may stand in for a missing scene (not while one is loading).
    property bool allowsMissingSceneFallback: true
    property string symbolName: "sparkles"
    // The still picture's idle: "suspended", "walking" or "idle".
    property string motionProfile: "idle"
    // Render time in seconds; drives the skeletal playback and the still picture's motion.
    property real timelineTime: 0
    // "left" or "right".
    property string facing: "left"
    property bool buildsLiveHitMask: false
    // The renderer advances its own playback clock instead of following `timelineTime`.
    property bool usesInternalPlaybackClock: false
    // Frames per second the renderer draws at most; 0 is the display's rate.
    property real maximumFrameRate: 0
    // Whether the renderer may draw in a window of its own where that looks the same.
    property bool mayDrawInOwnWindow: false
    // The skeletal render view while the scene is shown, whose live hit mask is the silhouette.
    readonly property NativeSpineCompanionView renderView: sceneLoader.item as NativeSpineCompanionView

    readonly property string picture: CompanionFigureLook.picture(root.scene !== null,
                                                                  root.allowsMissingSceneFallback,
                                                                  root.previewSource)
    readonly property var motion: CompanionFigureLook.transform(root.motionProfile, root.scene !== null,
                                                                root.timelineTime)
    readonly property real mirrorX: root.facing === "right" ? -1 : 1

    Item {
        id: framed
        objectName: "companionFigureFrame"
        anchors.fill: parent
        transform: [
            Scale {
                origin.x: framed.width / 2
                origin.y: framed.height / 2
                xScale: root.motion.scale
                yScale: root.motion.scale
            },
            Rotation {
                origin.x: framed.width / 2
                origin.y: framed.height / 2
                angle: root.motion.rotation
            },
            Translate { y: root.motion.yOffset }
        ]

        // Qt 6.4's Loader refuses components bound to their file, so the view reaches this
        // figure's ids unbound, which its qmllint cannot follow.
        // qmllint disable unqualified
        Loader {
            id: sceneLoader
            objectName: "companionFigureScene"
            anchors.fill: parent
            active: root.picture === "scene"
            sourceComponent: NativeSpineCompanionView {
                objectName: "companionFigureRenderView"
                host: root.host
                maximumFrameRate: root.maximumFrameRate
                mayDrawInOwnWindow: root.mayDrawInOwnWindow
                viewUpdate: ({
                    "scene": root.scene,
                    "animationName": root.animationName,
                    "animationLoops": root.animationLoops,
                    "playback": root.playback,
                    "timelineTime": root.timelineTime,
                    "facing": root.facing,
                    "renderBoundsMode": "model",
                    "usesInternalPlaybackClock": root.usesInternalPlaybackClock,
                    "crossfadesAnimationChanges": true,
                    "buildsLiveHitMask": root.buildsLiveHitMask
                })
            }
        }
        // qmllint enable unqualified

        Image {
            objectName: "companionFigurePreview"
            anchors.fill: parent
            visible: root.picture === "preview"
            source: visible ? root.previewSource : ""
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            transform: Scale { origin.x: framed.width / 2; xScale: root.mirrorX }
        }

        PlumoraSymbol {
            id: symbol
            objectName: "companionFigureSymbol"
            anchors.centerIn: parent
            visible: root.picture === "symbol"
            name: root.symbolName
            tint: "white"
            pointSize: CompanionFigureLook.symbolPointSize(root.width, root.height)
            transform: Scale { origin.x: symbol.width / 2; xScale: root.mirrorX }
        }
    }
}
