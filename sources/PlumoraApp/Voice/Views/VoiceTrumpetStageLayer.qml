import QtQuick
import Plumora.Voice
import Plumora.Voice.Views

// The voice trumpet's stage layer: the 112 x 288 box near the stage's bottom-right corner, up
// while the trumpet stands in for the pill; the layer stays until the trumpet has retracted.
Item {
    id: root

    required property VoiceStageLayers model

    anchors.fill: parent

    VoiceTrumpetView {
        objectName: "voiceTrumpet"
        x: root.width - 80 - width / 2
        y: root.height - 144 - height / 2
        voice: root.model.voice
        isActive: root.model.trumpetStandsIn
        onShown: root.model.setTrumpetVisible(true)
        onRetracted: root.model.setTrumpetVisible(false)
    }
}
