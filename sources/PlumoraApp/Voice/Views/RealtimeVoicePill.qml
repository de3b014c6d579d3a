pragma ComponentBehavior: Bound

import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Stage
import Plumora.Voice
import Plumora.Voice.Views

// The voice pill: a dark glass capsule in a 160 x 44 slot while a voice session runs. Connecting,
// a breathing dot that cancels the connection when clicked; live, three green level bars, and on
// hover or tap the elapsed time and a red stop button. The live pill reports drags in screen
// coordinates; its creator moves it.
Item {
    id: root

    required property VoiceOverlayModel voice
    // The content hugs the slot's leading edge and widens toward the trailing one (else the
    // other way round).
    property bool growsTrailing: true
    property bool reduceMotion: PlumoraAccessibility.reduceMotion

    // The translation from the drag's start, in screen points.
    signal dragChanged(real dx, real dy)
    signal dragEnded(real dx, real dy)

    readonly property real contentWidth: pill.connected ? live.width : connecting.width

    width: 160
    height: 44

    // Pointer in expands the live pill, pointer out collapses it.
    function followHover() {
        pill.expanded = liveArea.containsMouse || stopArea.containsMouse
    }

    RealtimeVoicePillState {
        id: pill
        voice: root.voice
        reduceMotion: root.reduceMotion
    }

    readonly property plumoraSpring connectSpring: PlumoraMotion.spring(0.45, 0.75)
    readonly property plumoraSpring expandSpring: PlumoraMotion.spring(0.35, 0.75)

    // Connecting: one button over the whole capsule.
    DesktopInteractiveSurfaceView {
        id: connecting
        objectName: "realtime.voice.cancelConnecting"
        x: root.growsTrailing ? 0 : root.width - width
        anchors.verticalCenter: parent.verticalCenter
        width: 88
        height: 44
        visible: opacity > 0.01
        enabled: !pill.connected
        opacity: pill.connected ? 0 : 1
        Behavior on opacity { enabled: !root.reduceMotion; NumberAnimation { duration: 200 } }

        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Cancel connecting")
        Accessible.description: qsTr("Cancel")
        Accessible.onPressAction: root.voice.endVoiceSessionSurface()

        Item {
            width: 88
            height: 44
            scale: connectArea.pressed ? 0.9 : 1
            Behavior on scale { VoicePressScale {} }

            VoiceCapsuleChrome { anchors.fill: parent }

            Rectangle {
                id: dot
                objectName: "voicePillConnectingDot"
                anchors.centerIn: parent
                width: 9
                height: 9
                radius: 4.5
                color: Qt.rgba(0.74, 0.83, 1.0, 1)
                visible: !connectArea.containsMouse
                opacity: root.reduceMotion ? 0.7 : 0.3

                SequentialAnimation on opacity {
                    running: !root.reduceMotion && !pill.connected && connecting.visible
                    loops: Animation.Infinite
                    NumberAnimation { from: 0.3; to: 1.0; duration: 800; easing.type: Easing.InOutQuad }
                    NumberAnimation { from: 1.0; to: 0.3; duration: 800; easing.type: Easing.InOutQuad }
                }
            }

            PlumoraSymbol {
                anchors.centerIn: parent
                name: "xmark"
                pointSize: 12
                tint: Qt.rgba(1, 1, 1, 0.9)
                visible: connectArea.containsMouse
            }

            MouseArea {
                id: connectArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.voice.endVoiceSessionSurface()
            }
        }
    }

    // Live: the level bars, and the timer and stop button while expanded.
    DesktopInteractiveSurfaceView {
        id: live
        objectName: "realtime.voice.pill"
        x: root.growsTrailing ? 0 : root.width - width
        anchors.verticalCenter: parent.verticalCenter
        width: 16 + row.implicitWidth + (pill.expanded ? 7 : 16)
        height: 44
        visible: opacity > 0.01
        enabled: pill.connected
        opacity: pill.connected ? 1 : 0
        Behavior on opacity { enabled: !root.reduceMotion; NumberAnimation { duration: 200 } }
        Behavior on width {
            enabled: !root.reduceMotion
            SpringAnimation {
                spring: root.expandSpring.spring
                damping: root.expandSpring.damping
                mass: root.expandSpring.mass
                epsilon: 0.25
            }
        }

        Accessible.role: Accessible.Grouping
        Accessible.name: qsTr("Voice session")
        Accessible.description: qsTr("Voice session")
        // "Show controls".
        Accessible.onPressAction: pill.expanded = true

        VoiceCapsuleChrome { anchors.fill: parent }

        // Hover expands, a tap expands, a press that moves reports a drag.
        MouseArea {
            id: liveArea

            property point start
            property bool dragging: false

            anchors.fill: parent
            hoverEnabled: true
            onContainsMouseChanged: root.followHover()
            onPressed: (mouse) => {
                liveArea.start = liveArea.mapToGlobal(mouse.x, mouse.y)
                liveArea.dragging = false
            }
            onPositionChanged: (mouse) => {
                if (!liveArea.pressed)
                    return
                const p = liveArea.mapToGlobal(mouse.x, mouse.y)
                const dx = p.x - liveArea.start.x
                const dy = p.y - liveArea.start.y
                if (!liveArea.dragging && Math.hypot(dx, dy) < 1)
                    return
                liveArea.dragging = true
                root.dragChanged(dx, dy)
            }
            onReleased: (mouse) => {
                if (!liveArea.dragging) {
                    pill.expanded = true
                    return
                }
                const p = liveArea.mapToGlobal(mouse.x, mouse.y)
                liveArea.dragging = false
                root.dragEnded(p.x - liveArea.start.x, p.y - liveArea.start.y)
            }
        }

        Row {
            id: row
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            // The level bars.
            Row {
                objectName: "voicePillLevelBars"
                anchors.verticalCenter: parent.verticalCenter
                height: 20
                spacing: 3

                Repeater {
                    model: 3

                    Rectangle {
                        required property int index
                        anchors.verticalCenter: parent.verticalCenter
                        width: 3.5
                        height: pill.barHeights[index] ?? 8
                        radius: 1.75
                        color: Qt.rgba(0.2, 0.78, 0.35, 1)
                        opacity: pill.barOpacity
                        Behavior on height { enabled: !root.reduceMotion; NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
                        Behavior on opacity { enabled: !root.reduceMotion; NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
                    }
                }
            }

            Text {
                objectName: "voicePillElapsed"
                anchors.verticalCenter: parent.verticalCenter
                visible: pill.expanded
                text: pill.elapsedText
                color: Qt.rgba(1, 1, 1, 0.75)
                font.pixelSize: 13
                font.weight: Font.Medium
            }

            // The stop button, while expanded.
            Item {
                id: stop
                objectName: "realtime.voice.stop"
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                visible: pill.expanded

                Accessible.role: Accessible.Button
                Accessible.name: qsTr("End voice session")
                Accessible.description: qsTr("End voice session")
                Accessible.onPressAction: root.voice.endVoiceSessionSurface()

                Item {
                    anchors.fill: parent
                    scale: (stopArea.pressed ? 0.9 : 1) * (stopArea.containsMouse && !root.reduceMotion ? 1.08 : 1)
                    Behavior on scale { VoicePressScale {} }

                    Rectangle {
                        anchors.fill: parent
                        radius: 15
                        color: stopArea.containsMouse ? Qt.rgba(1.0, 0.34, 0.31, 1) : Qt.rgba(0.98, 0.27, 0.24, 1)
                        border.width: 1
                        border.color: Qt.rgba(1, 1, 1, stopArea.containsMouse ? 0.85 : 0.5)
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: 10
                        height: 10
                        radius: 2.5
                        color: "white"
                    }
                }

                MouseArea {
                    id: stopArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onContainsMouseChanged: root.followHover()
                    onClicked: root.voice.endVoiceSessionSurface()
                }
            }

            // The collapsed stop indicator (not a button).
            Rectangle {
                objectName: "voicePillStopIndicator"
                anchors.verticalCenter: parent.verticalCenter
                visible: !pill.expanded
                width: 8
                height: 8
                radius: 2
                color: Qt.rgba(0.98, 0.27, 0.24, 1)
            }
        }
    }
}
