pragma ComponentBehavior: Bound

import QtQuick
import Plumora.Companion
import Plumora.Desktop.Stage
import Plumora.DesignSystem
import Plumora.Rendering

// The notch variant of the overlay: at the top centre the black band in which the companion
// peeks from a shoulder (or, while the companion is hidden for a browser page, the substitute
// figure; or the nook in the band's place), its lines under the band, and the sleep Zs. Every
// value follows the render time; the band grows in and fades while the companion passes
// through the notch.
Item {
    id: root
    objectName: "notchDashboard"

    // The dashboard's values; none draws nothing.
    property NotchOverlayDashboardModel dashboard: null
    // The companion's scenes (`scene` and `notchScene`) and the host the render views ask (an
    // object implementing NativeSpineCompanionViewHost).
    property CompanionSceneModel companionStage: null
    property QtObject host: null
    property url previewSource: ""
    // The substitute figure's picture; empty draws its symbol.
    property url suppressionPreviewSource: ""
    property real renderSeconds: 0
    // The overlay's own screen, whose notch the band covers.
    property string screenName: Screen.name
    property real glassDepth: 0
    property bool reduceTransparency: PlumoraAccessibility.reduceTransparency
    // The notch sleep counter and who draws its bursts.
    property real sleepZTrigger: 0
    property SleepZBurstSource burstSource: null
    // The nook surface shown in the band's place; none until the nook provides it.
    property Component nookSurface: null

    readonly property var frame: root.dashboard ? root.dashboard.frame(root.width, root.screenName, root.renderSeconds)
                                                : null
    readonly property var layout: root.frame ? root.frame.layout : ({})
    // No playback, for a band without a dashboard.
    property nativeSpinePlayback noPlayback
    readonly property NativeSpineSceneReference notchScene: root.companionStage ? root.companionStage.notchScene
                                                                                : null
    readonly property NativeSpineSceneReference figureScene: root.notchScene !== null ? root.notchScene
        : (root.frame && root.frame.desktopSceneFallback && root.companionStage ? root.companionStage.scene : null)

    GlassTheme {
        id: theme
        depth: root.glassDepth
        reduceTransparency: root.reduceTransparency
        minimumContrastTransition: 0.84
    }

    // Each form of the band and the captions move together with the passage's style, scaled
    // about the top centre.
    component Styled: Item {
        id: styled
        property var look: null
        visible: styled.look !== null
        opacity: styled.look ? styled.look.styleOpacity : 1
        transform: [
            Scale {
                origin.x: styled.width / 2
                origin.y: 0
                xScale: styled.look ? styled.look.styleScale : 1
                yScale: styled.look ? styled.look.styleScale : 1
            },
            Translate { y: styled.look ? styled.look.styleYOffset : 0 }
        ]
    }

    Styled {
        objectName: "notchChromeLayer"
        look: root.frame
        width: root.width
        height: root.layout.chromeHeight ?? 0

        PlumoraNotchChromeView {
            objectName: "notchSuppressionChrome"
            visible: root.frame !== null && root.frame.chrome === "suppressionFigure"
            enabled: false
            x: (root.width - width) / 2
            previewSource: root.suppressionPreviewSource
            allowsMissingSceneFallback: true
            symbolName: "eye.slash.fill"
            peekState: "peek"
            framing: root.frame ? root.frame.framing : ({})
            floatOffset: root.frame ? root.frame.floatOffset : 0
            shoulder: root.frame ? root.frame.shoulder : "left"
            riseProgress: root.frame ? root.frame.riseProgress : 0
            layout: root.layout
            mascotCenterX: root.frame ? root.frame.mascotCenterX : 0
            timelineTime: root.renderSeconds
        }

        // Takes clicks only while it shows the nook.
        DesktopInteractiveSurfaceView {
            objectName: "notchNookSurface"
            visible: nook.active
            x: (root.width - width) / 2

            Loader {
                id: nook
                active: root.frame !== null && root.frame.chrome === "nook" && root.nookSurface !== null
                sourceComponent: root.nookSurface
            }
        }

        ClickCaptureHostingView {
            objectName: "notchChromeSurface"
            visible: root.frame !== null && root.frame.chrome === "companion"
            enabled: root.frame ? root.frame.chromeTakesHits : false
            x: (root.width - width) / 2
            width: chrome.width
            height: chrome.height
            onLeftClick: root.dashboard.handlePrimaryTap()
            onRightClick: root.dashboard.handleSecondaryTap()

            PlumoraNotchChromeView {
                id: chrome
                objectName: "notchChrome"
                scene: root.figureScene
                host: root.host
                animationName: root.frame ? root.frame.animationName : ""
                animationLoops: root.frame ? root.frame.animationLoops : true
                playback: root.frame ? root.frame.playback : root.noPlayback
                previewSource: root.previewSource
                allowsMissingSceneFallback: root.frame ? root.frame.allowsMissingSceneFallback : true
                symbolName: root.frame ? root.frame.symbolName : "sparkles"
                peekState: root.frame ? root.frame.peekState : "crown"
                isSleeping: root.frame ? root.frame.sleeping : false
                framing: root.frame ? root.frame.framing : ({})
                floatOffset: root.frame ? root.frame.floatOffset : 0
                shoulder: root.frame ? root.frame.shoulder : "left"
                riseProgress: root.frame ? root.frame.riseProgress : 0
                layout: root.layout
                mascotCenterX: root.frame ? root.frame.mascotCenterX : 0
                timelineTime: root.renderSeconds
            }
        }
    }

    Styled {
        objectName: "notchCaptionLayer"
        look: root.frame
        enabled: false
        width: root.width
        height: root.height

        NotchPresenceCaption {
            objectName: "notchPresenceCaption"
            visible: root.frame !== null && root.frame.caption === "presence"
            text: root.frame ? root.frame.message : ""
            bubbleWidth: NotchLook.captionWidth(text, root.frame ? root.frame.maximumBubbleWidth : 0)
            glassTheme: theme
            x: (root.width - bubbleWidth) / 2
            y: root.frame ? root.frame.captionTop : 0
        }

        NotchConversationCaptionStack {
            objectName: "notchCaptionStack"
            visible: root.frame !== null && root.frame.caption === "stack"
            width: root.width
            y: root.frame ? root.frame.captionTop : 0
            messages: root.frame && root.frame.caption === "stack" ? root.frame.captionMessages : []
            maximumBubbleWidth: root.frame ? root.frame.maximumBubbleWidth : 188
            glassTheme: theme
        }
    }

    // Mounted only while the figure sleeps in the notch: a fresh mount waits for the next burst.
    // A repeater of at most one rather than a Loader: Qt 6.4's Loader refuses the components
    // bound to this file.
    Repeater {
        model: root.frame !== null && root.frame.showsSleepZ ? 1 : 0

        NotchSleepZFloatView {
            objectName: "notchSleepZ"
            width: root.width
            height: root.height
            trigger: root.sleepZTrigger
            chromeHeight: root.layout.chromeHeight ?? 30
            stageWidth: root.width
            renderSeconds: root.renderSeconds
            burstSource: root.burstSource
        }
    }
}
