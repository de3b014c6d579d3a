import QtQuick
import Plumora.Voice
import Plumora.Voice.Views

// The voice pill's stage layer: the pill where the voice places it beside the companion, moved by
// the drags it reports.
Item {
    id: root

    required property VoiceStageLayers model

    anchors.fill: parent

    RealtimeVoicePill {
        id: pill
        objectName: "realtimeVoicePill"
        voice: root.model.voice
        x: root.model.pillCenter.x - pill.width / 2
        y: root.model.pillCenter.y - pill.height / 2
        growsTrailing: root.model.pillGrowsTrailing
        onDragChanged: (dx, dy) => root.model.pillDragChanged(dx, dy)
        onDragEnded: (dx, dy) => root.model.pillDragEnded(dx, dy)
    }
}
