import QtQuick
import Plumora.Desktop.Stage
import Plumora.Voice
import Plumora.Voice.Views

// The voice trumpet's stage layer: the 112 x 288 box near the stage's bottom-right corner, up
// while the trumpet stands in for the pill; the stage keeps the layer until the trumpet has
// retracted.
Item {
    id: root

    required property VoiceOverlayModel voice
    property DesktopCompanionStageState stageState: null

    anchors.fill: parent

    VoiceTrumpetView {
        objectName: "voiceTrumpet"
        x: root.width - 80 - width / 2
        y: root.height - 144 - height / 2
        voice: root.voice
        isActive: root.stageState !== null && root.stageState.voicePillFixed
        onShown: {
            if (root.stageState)
                root.stageState.setVoiceTrumpetVisible(true)
        }
        onRetracted: {
            if (root.stageState)
                root.stageState.setVoiceTrumpetVisible(false)
        }
    }
}
