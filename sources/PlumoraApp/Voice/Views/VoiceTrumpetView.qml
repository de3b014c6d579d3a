pragma ComponentBehavior: Bound

import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Stage
import Plumora.Voice
import Plumora.Voice.Views

// The voice trumpet: a 112 x 288 box in which a trumpet rises from below while a partner
// companion's conversation runs, with the listening waveform above it once connected and a
// cancel target over the figure while it connects. It retracts when no longer active and then
// tells its host, which removes it.
Item {
    id: root

    required property VoiceOverlayModel voice
    property bool isActive: false
    property bool reduceMotion: PlumoraAccessibility.reduceMotion

    signal shown()
    signal retracted()

    readonly property alias slide: slide

    width: 112
    height: 288

    VoiceTrumpetSlide {
        id: slide
        voice: root.voice
        isActive: root.isActive
        reduceMotion: root.reduceMotion
        onShown: root.shown()
        onRetracted: root.retracted()
        onSlid: {
            figureSlide.stop()
            figureSlide.to = slide.riseOffset
            figureSlide.duration = slide.slideMilliseconds
            figureSlide.easing.type = slide.rising ? Easing.OutCubic : Easing.InCubic
            if (slide.slideMilliseconds > 0)
                figureSlide.start()
            else
                figure.riseOffset = slide.riseOffset
        }
    }

    // The waveform above the figure once connected.
    RealtimeVoiceListeningWaveform {
        objectName: "voiceTrumpetWaveform"
        x: 0
        y: 0
        voice: root.voice
        trumpetMode: true
        reduceMotion: root.reduceMotion
        visible: opacity > 0.01
        opacity: slide.showsWaveform ? 1 : 0
        Behavior on opacity { enabled: !root.reduceMotion; NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
    }

    Item {
        id: figure
        objectName: "voiceTrumpetFigure"

        property real riseOffset: 280

        x: 9
        y: 48 + figure.riseOffset
        width: 103
        height: 240

        NumberAnimation {
            id: figureSlide
            target: figure
            property: "riseOffset"
        }

        // Without a picture the frame stays empty.
        Image {
            objectName: "voiceTrumpetImage"
            anchors.fill: parent
            source: root.voice.trumpetImage
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            Accessible.role: Accessible.Graphic
            Accessible.name: qsTr("Voice trumpet")
        }

        // While connecting: the figure cancels.
        DesktopInteractiveSurfaceView {
            objectName: "realtime.voice.cancelConnecting"
            x: 0
            y: 0
            width: 103
            height: 240
            visible: slide.showsCancelTarget

            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Cancel connecting")
            Accessible.description: qsTr("Cancel")
            Accessible.onPressAction: root.voice.endRealtimeVoiceSession()

            PlumoraSymbol {
                x: 51.5 - width / 2
                y: 44 - height / 2
                name: "xmark"
                pointSize: 12
                tint: Qt.rgba(1, 1, 1, 0.95)
                opacity: cancelArea.containsMouse ? 1 : 0
                Behavior on opacity { enabled: !root.reduceMotion; NumberAnimation { duration: 160; easing.type: Easing.OutQuad } }
            }

            MouseArea {
                id: cancelArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.voice.endRealtimeVoiceSession()
            }
        }
    }
}
