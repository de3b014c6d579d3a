pragma ComponentBehavior: Bound

import QtQuick
import Plumora.Desktop.Stage
import Plumora.Onboarding
import Plumora.Rendering

// The onboarding's sky over the stage: the wash, then every cloud, rider and gust streak of the
// layer's current frame at its depth. It takes no clicks; the layer decides every place.
Item {
    id: root
    objectName: "onboardingCloudCast"

    required property OnboardingCloudCastLayer sky

    anchors.fill: parent
    enabled: false
    clip: true
    opacity: root.sky.layerOpacity
    Behavior on opacity {
        NumberAnimation { duration: 250 }
    }

    Rectangle {
        objectName: "onboardingSkyTint"
        anchors.fill: parent
        z: 0
        color: root.sky.tintColor
        opacity: root.sky.tintOpacity
        Behavior on color {
            ColorAnimation {
                duration: root.sky.tintAnimationSeconds * 1000
                easing.type: Easing.InOutQuad
            }
        }
    }

    Repeater {
        model: root.sky.items

        Item {
            id: thing

            required property string kind
            required property url picture
            required property bool hasPicture
            required property real centreX
            required property real centreY
            required property real itemWidth
            required property real itemHeight
            required property real tilt
            required property real breath
            required property real itemOpacity
            required property real depth
            required property real shadowRadius
            required property real shadowOpacity
            required property bool shown
            required property NativeSpineSceneReference rider
            required property string riderAnimation
            required property real riderSide
            required property real riderScaleX
            required property real riderScaleY
            required property real riderDrop

            objectName: "onboardingSky_" + thing.kind
            x: thing.centreX - width / 2
            y: thing.centreY - height / 2
            width: thing.itemWidth
            height: thing.itemHeight
            z: thing.depth
            visible: thing.shown
            opacity: thing.itemOpacity
            rotation: thing.tilt
            scale: thing.breath

            StageEffect {
                anchors.fill: parent
                glowRadius: thing.kind === "cloud" ? thing.shadowRadius : 0
                glowColor: Qt.rgba(1, 1, 1, thing.shadowOpacity)

                Image {
                    objectName: "onboardingCloudPicture"
                    anchors.fill: parent
                    visible: thing.kind === "cloud" && thing.hasPicture
                    source: thing.hasPicture ? thing.picture : ""
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                }
                // The capsule in place of a missing picture, the streaks and the specks.
                Rectangle {
                    objectName: "onboardingSkyCapsule"
                    anchors.fill: parent
                    visible: thing.kind !== "cloud" || !thing.hasPicture
                    radius: height / 2
                    color: "white"
                    opacity: thing.kind === "cloud" ? 0.72 : 1
                }
            }

            // The costumed rider, seated on the cloud by the layer's drop.
            Item {
                objectName: "onboardingSkyRider"
                visible: thing.rider !== null
                width: thing.riderSide
                height: thing.riderSide
                x: (thing.width - width) / 2
                y: thing.height / 2 - height + thing.riderDrop
                transform: Scale {
                    origin.x: thing.riderSide / 2
                    origin.y: thing.riderSide
                    xScale: thing.riderScaleX
                    yScale: thing.riderScaleY
                }

                NativeSpineCompanionView {
                    anchors.fill: parent
                    visible: thing.rider !== null
                    viewUpdate: ({
                        "scene": thing.rider,
                        "animationName": thing.riderAnimation,
                        "animationLoops": true,
                        "timelineTime": 0,
                        "facing": "left",
                        "renderBoundsMode": "model",
                        "usesInternalPlaybackClock": root.sky.ridersAnimate,
                        "crossfadesAnimationChanges": false,
                        "buildsLiveHitMask": false
                    })
                }
            }
        }
    }
}
