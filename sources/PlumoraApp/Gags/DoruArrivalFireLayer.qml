import QtQuick
import QtMultimedia
import Plumora.Gags

// The arrival's fire explosion over the whole desktop: the pack's video, muted, played once from
// its start, its black keyed away so that only the flames show. It takes no clicks.
Item {
    id: root
    objectName: "doruArrivalFire"

    property DoruArrivalSession model: null

    anchors.fill: parent
    enabled: false

    readonly property url video: root.model ? root.model.fireVideo : ""
    readonly property bool showing: root.model !== null && root.model.performing && String(root.video) !== ""

    opacity: root.showing ? 1 : 0
    Behavior on opacity {
        NumberAnimation { duration: 200 }
    }

    // No audio output: the fanfare's sound is the pack's own.
    MediaPlayer {
        id: player
        source: root.showing ? root.video : ""
        videoOutput: frames.videoSink
        // Played once loaded, with the output in place.
        onMediaStatusChanged: {
            if (player.mediaStatus === MediaPlayer.LoadedMedia && String(player.source) !== "")
                player.play()
        }
    }

    DoruArrivalFireFrames {
        id: frames
        objectName: "doruArrivalFireVideo"
        anchors.fill: parent
    }
}
