pragma ComponentBehavior: Bound

import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Interaction
import Plumora.Desktop.Stage
import Plumora.Voice
import Plumora.Voice.Views

// The listening capsule of a realtime conversation: live, a waveform following the microphone
// and a small round stop button on faint glass; connecting (free-standing only), an empty capsule
// with a comet of light running round its border, which cancels the connection when clicked.
// Under the trumpet it is the compact, always-live capsule and reports no drags.
Item {
    id: root

    required property VoiceOverlayModel voice
    property bool trumpetMode: false
    property bool reduceMotion: PlumoraAccessibility.reduceMotion

    // Free-standing live waveform only: the translation from the drag's start, in screen points.
    signal dragChanged(real dx, real dy)
    signal dragEnded(real dx, real dy)

    readonly property plumoraSpring liveSpring: PlumoraMotion.spring(0.5, 0.72)

    width: wave.capsuleWidth
    height: 40

    Behavior on width {
        enabled: !root.reduceMotion
        SpringAnimation {
            spring: root.liveSpring.spring
            damping: root.liveSpring.damping
            mass: root.liveSpring.mass
            epsilon: 0.25
        }
    }

    RealtimeVoiceWaveformState {
        id: wave
        voice: root.voice
        trumpetMode: root.trumpetMode
        reduceMotion: root.reduceMotion
    }

    // The chrome: faint glass, a border brighter once live, the comet while connecting.
    Item {
        anchors.fill: parent
        enabled: false

        Rectangle {
            y: 3
            width: parent.width
            height: parent.height
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.18)
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(0.03, 0.05, 0.11, 0.16)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, wave.live ? 0.5 : 0.18)
        }
        // With reduce motion the comet holds still as a tinted border.
        Rectangle {
            objectName: "voiceWaveformStillComet"
            anchors.fill: parent
            visible: !wave.live && root.reduceMotion
            radius: height / 2
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(0.74, 0.83, 1.0, 0.4)
        }
        Item {
            objectName: "voiceWaveformComet"
            anchors.fill: parent
            visible: wave.cometRunning

            Repeater {
                model: wave.tailStrokes
                VoiceCometStroke {
                    required property var modelData
                    points: modelData
                    strokeColor: Qt.rgba(0.74, 0.83, 1.0, 0.28)
                }
            }
            Repeater {
                model: wave.headStrokes
                VoiceCometStroke {
                    required property var modelData
                    points: modelData
                    strokeColor: Qt.rgba(0.74, 0.83, 1.0, 0.95)
                }
            }
        }
    }

    // Connecting: the whole capsule cancels.
    DesktopInteractiveSurfaceView {
        id: connecting
        objectName: "realtime.voice.cancelConnecting"
        anchors.centerIn: parent
        width: 76
        height: 40
        visible: opacity > 0.01
        enabled: !wave.live
        opacity: wave.live ? 0 : 1
        Behavior on opacity { enabled: !root.reduceMotion; NumberAnimation { duration: 200 } }

        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Cancel connecting")
        Accessible.description: qsTr("Cancel")
        Accessible.onPressAction: root.voice.endRealtimeVoiceSession()

        Item {
            width: 76
            height: 40
            scale: connectArea.pressed ? 0.9 : 1
            Behavior on scale { VoicePressScale {} }

            PlumoraSymbol {
                anchors.centerIn: parent
                name: "xmark"
                pointSize: 11
                tint: Qt.rgba(1, 1, 1, 0.9)
                visible: connectArea.containsMouse
            }
        }

        MouseArea {
            id: connectArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.voice.endRealtimeVoiceSession()
        }
    }

    // Live: the waveform band and the stop button.
    Row {
        id: liveRow
        objectName: "voiceWaveformLive"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        visible: opacity > 0.01
        enabled: wave.live
        opacity: wave.live ? 1 : 0
        Behavior on opacity { enabled: !root.reduceMotion; NumberAnimation { duration: 200 } }

        // Draggable only when free-standing; under the trumpet it takes no input at all.
        DesktopInteractiveSurfaceView {
            width: wave.waveformWidth
            height: 40
            enabled: !root.trumpetMode

            DesktopComposerWaveformBackdrop {
                objectName: "voiceWaveformBand"
                width: wave.waveformWidth
                height: 40
                isActive: wave.waveformActive
                inputLevel: wave.waveformLevel
                requiresInputForMotion: true
                viewClock: root.voice.viewClock
            }

            MouseArea {
                id: dragArea

                property point start
                property bool dragging: false

                anchors.fill: parent
                onPressed: (mouse) => {
                    dragArea.start = dragArea.mapToGlobal(mouse.x, mouse.y)
                    dragArea.dragging = false
                }
                onPositionChanged: (mouse) => {
                    const p = dragArea.mapToGlobal(mouse.x, mouse.y)
                    const dx = p.x - dragArea.start.x
                    const dy = p.y - dragArea.start.y
                    if (!dragArea.dragging && Math.hypot(dx, dy) < 1)
                        return
                    dragArea.dragging = true
                    root.dragChanged(dx, dy)
                }
                onReleased: (mouse) => {
                    if (!dragArea.dragging)
                        return
                    const p = dragArea.mapToGlobal(mouse.x, mouse.y)
                    dragArea.dragging = false
                    root.dragEnded(p.x - dragArea.start.x, p.y - dragArea.start.y)
                }
            }
        }

        DesktopInteractiveSurfaceView {
            objectName: "realtime.voice.stop"
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26

            Accessible.role: Accessible.Button
            Accessible.name: qsTr("End voice session")
            Accessible.description: qsTr("End voice session")
            Accessible.onPressAction: root.voice.endRealtimeVoiceSession()

            Item {
                width: 26
                height: 26
                scale: (stopArea.pressed ? 0.9 : 1) * (stopArea.containsMouse && !root.reduceMotion ? 1.08 : 1)
                Behavior on scale { VoicePressScale {} }

                // The red glow while hovered.
                Rectangle {
                    anchors.centerIn: parent
                    width: 34
                    height: 34
                    radius: 17
                    color: Qt.rgba(0.98, 0.27, 0.24, stopArea.containsMouse ? 0.45 * 0.5 : 0)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 13
                    color: stopArea.containsMouse ? Qt.rgba(1.0, 0.34, 0.31, 1) : Qt.rgba(1, 1, 1, 0.14)
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, stopArea.containsMouse ? 0.85 : 0.62)
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 8
                    height: 8
                    radius: 2
                    color: "white"
                }
            }

            MouseArea {
                id: stopArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.voice.endRealtimeVoiceSession()
            }
        }
    }
}
