import QtQuick
import QtQuick.Shapes
import Plumora.Desktop.Stage
import Plumora.Gags

// The party lights while the meme companion dances: washes of colour from three corners, a glow
// on the figure and two beams swinging from above, redrawn at most 30 times a second (10 with
// reduced motion) for at most eight seconds. Every frame comes from the session; the layer only
// draws it and takes no clicks.
Item {
    id: root

    // Handed in by the stage view.
    property DesktopCompanionStageState stageState: null
    property BrainrotMusicSession model: null

    anchors.fill: parent
    enabled: false

    readonly property bool performing: root.model !== null && root.model.performing
    readonly property point spotlight: root.stageState
        ? Qt.point(root.stageState.figureOrigin.x + root.stageState.avatarSize.width / 2,
                   root.stageState.figureOrigin.y + root.stageState.avatarSize.height / 2)
        : Qt.point(root.width / 2, root.height / 2)
    property var frame: ({})
    readonly property bool showing: root.performing && root.frame.ended !== true

    function refresh() {
        root.frame = root.model ? root.model.partyLights(Qt.size(root.width, root.height), root.spotlight) : ({})
    }
    onPerformingChanged: root.refresh()
    Component.onCompleted: root.refresh()

    Timer {
        interval: root.model && root.model.reduceMotion ? 100 : 33
        repeat: true
        running: root.showing
        onTriggered: root.refresh()
    }

    // A wash from one point of the stage, fading to nothing at the frame's radius.
    component Wash: Shape {
        id: wash
        required property color lamp
        required property point from
        required property real reach
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: wash.from.x
                centerY: wash.from.y
                centerRadius: wash.reach
                focalX: wash.from.x
                focalY: wash.from.y
                GradientStop { position: 0; color: wash.lamp }
                GradientStop { position: 1; color: "transparent" }
            }
            startX: 0
            startY: 0
            PathLine { x: wash.width; y: 0 }
            PathLine { x: wash.width; y: wash.height }
            PathLine { x: 0; y: wash.height }
            PathLine { x: 0; y: 0 }
        }
    }

    // A beam that widens downwards from its apex, turned about the apex.
    component Beam: Shape {
        id: beam
        required property var look
        x: (beam.look.x ?? 0) - width / 2
        y: (beam.look.y ?? 0) - height / 2
        width: beam.look.width ?? 0
        height: beam.look.height ?? 0
        transformOrigin: Item.Top
        rotation: beam.look.angle ?? 0
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: 0
                y2: beam.height
                GradientStop { position: 0; color: beam.look.color ?? "transparent" }
                GradientStop {
                    position: 1
                    color: beam.look.color ? Qt.rgba(beam.look.color.r, beam.look.color.g, beam.look.color.b, 0)
                                           : "transparent"
                }
            }
            startX: beam.width / 2
            startY: 0
            PathLine { x: 0; y: beam.height }
            PathLine { x: beam.width; y: beam.height }
            PathLine { x: beam.width / 2; y: 0 }
        }
    }

    Item {
        objectName: "partyLights"
        anchors.fill: parent
        visible: root.showing
        opacity: root.frame.opacity ?? 0

        Rectangle {
            anchors.fill: parent
            color: root.frame.wash ?? "transparent"
        }
        Wash {
            lamp: root.frame.topLeft ?? "transparent"
            reach: root.frame.washRadius ?? 0
            from: Qt.point(0, 0)
        }
        Wash {
            lamp: root.frame.topRight ?? "transparent"
            reach: root.frame.washRadius ?? 0
            from: Qt.point(root.width, 0)
        }
        Wash {
            lamp: root.frame.bottomMiddle ?? "transparent"
            reach: root.frame.washRadius ?? 0
            from: Qt.point(root.width / 2, root.height)
        }
        Shape {
            id: glow
            readonly property real diameter: root.frame.glowDiameter ?? 0
            x: (root.frame.glowX ?? 0) - glow.diameter / 2
            y: (root.frame.glowY ?? 0) - glow.diameter / 2
            width: glow.diameter
            height: glow.diameter
            ShapePath {
                strokeWidth: -1
                fillGradient: RadialGradient {
                    centerX: glow.diameter / 2
                    centerY: glow.diameter / 2
                    centerRadius: glow.diameter / 2
                    focalX: glow.diameter / 2
                    focalY: glow.diameter / 2
                    GradientStop { position: 0; color: root.frame.glow ?? "transparent" }
                    GradientStop { position: 1; color: "transparent" }
                }
                startX: 0
                startY: 0
                PathLine { x: glow.diameter; y: 0 }
                PathLine { x: glow.diameter; y: glow.diameter }
                PathLine { x: 0; y: glow.diameter }
                PathLine { x: 0; y: 0 }
            }
        }
        Beam {
            objectName: "partyLightsLeftBeam"
            visible: root.frame.beams === true
            look: root.frame.leftBeam ?? ({})
        }
        Beam {
            objectName: "partyLightsRightBeam"
            visible: root.frame.beams === true
            look: root.frame.rightBeam ?? ({})
        }
    }
}
