import QtQuick
import Plumora.Desktop.Stage
import Plumora.Gags

// The window vacuum's layer of the desktop stage: the picture of the vacuumed window, where the
// window stood, shrinking, turning and wobbling into the figure's mouth on the stage's render
// clock. It takes no clicks.
Item {
    id: root

    // Handed in by the stage view.
    property DesktopCompanionStageState stageState: null
    property WindowVacuumSession model: null

    anchors.fill: parent
    enabled: false

    // The picture's provider is known to the engine before the picture is asked for.
    property bool served: false
    Component.onCompleted: {
        if (root.model)
            root.model.serveSnapshotsTo(root)
        root.served = true
    }

    readonly property bool flying: root.model !== null && root.model.flying
    readonly property rect source: root.model ? root.model.sourceRect : Qt.rect(0, 0, 0, 0)
    // The stage's render time, moved on every frame the flight is drawn: the stage's own clock
    // may rest between its ticks while nothing else on the stage moves.
    property real frameSeconds: root.stageState ? root.stageState.renderSeconds : 0
    FrameAnimation {
        running: root.flying
        onTriggered: root.frameSeconds = root.model.renderSecondsNow()
    }
    // Follows the flight only while it flies; the picture is hidden otherwise.
    property vacuumFlightPose pose
    Binding on pose {
        when: root.flying && root.stageState !== null
        value: root.model.pose(Math.max(root.frameSeconds, root.stageState.renderSeconds),
                                root.stageState.figureOrigin, root.stageState.avatarSize)
    }

    // One rim of the shadow: the picture's outline grown by `spread`, lowered by 6 (the software
    // renderer has no blur).
    component ShadowRim: Rectangle {
        required property real spread
        required property size outline
        x: -spread
        y: 6 - spread
        width: outline.width + spread * 2
        height: outline.height + spread * 2
        radius: 8 + spread
        color: Qt.rgba(0, 0, 0, 1 / 3)
    }

    Item {
        id: flight
        objectName: "windowVacuumFlight"
        visible: root.flying
        width: root.source.width
        height: root.source.height
        x: root.pose.center.x - width / 2
        y: root.pose.center.y - height / 2
        scale: root.pose.scale
        rotation: root.pose.rotationDegrees
        opacity: root.pose.opacity
        transformOrigin: Item.Center

        Item {
            anchors.fill: parent
            opacity: root.pose.shadowOpacity

            ShadowRim { spread: 4; outline: Qt.size(flight.width, flight.height) }
            ShadowRim { spread: 8; outline: Qt.size(flight.width, flight.height) }
            ShadowRim { spread: 12; outline: Qt.size(flight.width, flight.height) }
        }

        // The picture comes with its corners rounded.
        Image {
            objectName: "windowVacuumPicture"
            anchors.fill: parent
            source: root.served && root.model ? root.model.snapshotSource : ""
            cache: false
            smooth: true
            fillMode: Image.Stretch
        }
    }
}
