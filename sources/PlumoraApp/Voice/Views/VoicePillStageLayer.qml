import QtQuick
import Plumora.Desktop.Stage
import Plumora.Voice
import Plumora.Voice.Views

// The voice pill's stage layer: the pill where the stage places it beside the companion,
// moved by the drags it reports.
Item {
    id: root

    required property VoiceOverlayModel voice
    property DesktopCompanionStageState stageState: null

    anchors.fill: parent

    RealtimeVoicePill {
        id: pill
        objectName: "realtimeVoicePill"
        voice: root.voice
        readonly property point centre: root.stageState ? root.stageState.voicePillCenter
                                                        : Qt.point(root.width / 2, root.height / 2)
        x: pill.centre.x - pill.width / 2
        y: pill.centre.y - pill.height / 2
        growsTrailing: root.stageState ? root.stageState.voicePillGrowsTrailing : true
        onDragChanged: (dx, dy) => {
            if (root.stageState)
                root.stageState.voicePillDragChanged(dx, dy)
        }
        onDragEnded: (dx, dy) => {
            if (root.stageState)
                root.stageState.voicePillDragEnded(dx, dy)
        }
    }
}
