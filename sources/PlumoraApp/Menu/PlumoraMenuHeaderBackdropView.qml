import QtQuick
import QtMultimedia
import Plumora.Menu

// The header card's looping backdrop: a silent video from the resource bundle (no audio output),
// played without end while its window is shown. One pass is decoded; after it the kept pictures
// loop without a player. While the window is hidden the player, its decoder
// and their threads are let go and only the place where it stopped is kept: showing the window
// again makes a new player that goes on from there. While held (no one looks at the panel) the
// shown picture stays and the player goes the same way, until the hold ends.
// Purely decorative: it never takes the pointer, and with no video in the bundle it makes no
// player and draws nothing.
Item {
    id: root
    objectName: "headerBackdropView"

    // The video's base name and extension, looked up once when the view is made.
    property string resourceName: "MenuHeaderBackdrop"
    property string resourceExtension: "mp4"
    // The frames are clipped to a rounded rectangle with this corner radius.
    property real cornerRadius: 0
    // Softening of the picture, in points (0: sharp).
    property real blurRadius: 0
    // The picture shown stays and nothing is decoded.
    property bool held: false
    // Where the last player was, in milliseconds: the next one starts there. Given by whoever
    // makes the view, a view made anew goes on where the one before stopped.
    property real stoppedAt: 0

    // The video found for the view; empty when the bundle has none.
    readonly property url videoSource: d.videoSource
    // The player's state (MediaPlayer.PlaybackState), playing while the kept pictures loop; paused
    // while the window is hidden or the view held, stopped when there is no video.
    readonly property int playbackState: d.player ? d.player.playbackState
                                                  : (playerLoader.active || String(d.videoSource) === ""
                                                     ? MediaPlayer.StoppedState : MediaPlayer.PausedState)
    // Where playback is, in milliseconds.
    readonly property real position: d.player ? d.player.position : root.stoppedAt
    readonly property bool windowShown: Window.window !== null && Window.window.visible

    enabled: false

    QtObject {
        id: d
        property url videoSource
        // The player once the loader made it.
        property BackdropPlayer player: null
    }

    Component.onCompleted: d.videoSource = PlumoraMenuHeaderBackdrop.videoUrl(resourceName, resourceExtension)

    // The player and its frames, playing from `startAt` milliseconds once the video is loaded.
    // Once the frames hold a whole pass of the clip they loop it themselves and the player, its
    // decoder and their threads are let go.
    component BackdropPlayer: Item {
        id: backdropPlayer

        required property url source
        required property real cornerRadius
        required property real blurRadius
        required property real startAt
        required property bool held

        readonly property MediaPlayer player: decoder.item as MediaPlayer
        readonly property int playbackState: player ? player.playbackState
                                                    : held ? MediaPlayer.PausedState
                                                           : (frames.decodedOnce || restarting
                                                              ? MediaPlayer.PlayingState : MediaPlayer.StoppedState)
        // The position is a qlonglong, a type qmllint 6.4 does not know.
        readonly property real position: player ? player.position : frames.position // qmllint disable type
        // `startAt` as it was when the player was made.
        property real resumeFrom: 0
        // The clip has ended: the next player plays it from its first frame.
        property bool fromTheFirstFrame: false
        // Between the player that reached the end and the one that starts again.
        property bool restarting: false

        // Seeking a player that has run to its end can hold the calling thread for seconds on
        // Qt 6.4's FFmpeg backend, its decoding threads keeping a lock it waits for: the program
        // then shows and runs nothing. So a new player starts the clip again rather than a seek.
        function playAgainFromTheFirstFrame() {
            fromTheFirstFrame = true
            restarting = true
            nextPlayer.start()
        }
        // The player that ended goes first; the next one is made once the loop runs again.
        Timer {
            id: nextPlayer
            interval: 0
            onTriggered: backdropPlayer.restarting = false
        }

        Loader {
            id: decoder
            active: !frames.decodedOnce && !backdropPlayer.restarting && !backdropPlayer.held
            // qmllint disable unqualified
            sourceComponent: MediaPlayer {
                id: player
                objectName: "headerBackdropPlayer"
                source: backdropPlayer.source
                loops: MediaPlayer.Infinite
                videoOutput: frames.videoSink
                Component.onCompleted: {
                    backdropPlayer.resumeFrom = backdropPlayer.fromTheFirstFrame ? 0 : backdropPlayer.startAt
                    if (backdropPlayer.resumeFrom <= 0)
                        player.play()
                }
                // Some media backends stop at the end despite `loops`.
                onMediaStatusChanged: {
                    if (mediaStatus === MediaPlayer.LoadedMedia && backdropPlayer.resumeFrom > 0
                            && player.playbackState === MediaPlayer.StoppedState) {
                        player.position = backdropPlayer.resumeFrom
                        player.play()
                    } else if (mediaStatus === MediaPlayer.EndOfMedia) {
                        backdropPlayer.playAgainFromTheFirstFrame()
                    }
                }
            }
            // qmllint enable unqualified
        }
        // Fills the view, cropping what overflows.
        PlumoraMenuBackdropVideoFrames {
            id: frames
            objectName: "headerBackdropVideo"
            anchors.fill: parent
            cornerRadius: backdropPlayer.cornerRadius
            blurRadius: backdropPlayer.blurRadius
            held: backdropPlayer.held
        }
    }

    Loader {
        id: playerLoader
        anchors.fill: parent
        active: String(d.videoSource) !== "" && root.windowShown
        // Qt 6.4's Loader refuses bound components, and its lint takes outer ids only in bound ones.
        // qmllint disable unqualified
        sourceComponent: BackdropPlayer {
            id: backdropPlayer
            source: d.videoSource
            cornerRadius: root.cornerRadius
            blurRadius: root.blurRadius
            startAt: root.stoppedAt
            held: root.held
            // A player being let go may report a last position of its own: kept only while shown.
            onPositionChanged: {
                if (root.windowShown)
                    root.stoppedAt = position
            }
            Component.onCompleted: d.player = backdropPlayer
        }
        // qmllint enable unqualified
    }
}
