import QtQuick
import QtMultimedia
import Plumora.Menu

// The header card's looping backdrop: a silent video from the resource bundle (no audio output),
// played without end while its window is shown and paused (where it stopped) while it is hidden.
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

    // The video found for the view; empty when the bundle has none.
    readonly property url videoSource: d.videoSource
    // The player's state (MediaPlayer.PlaybackState), stopped when there is no player.
    readonly property int playbackState: playerLoader.item ? playerLoader.item.playbackState
                                                           : MediaPlayer.StoppedState
    // Where playback is, in milliseconds.
    readonly property real position: playerLoader.item ? playerLoader.item.position : 0
    readonly property bool windowShown: Window.window !== null && Window.window.visible

    enabled: false

    QtObject {
        id: d
        property url videoSource
    }

    Component.onCompleted: d.videoSource = PlumoraMenuHeaderBackdrop.videoUrl(resourceName, resourceExtension)

    Loader {
        id: playerLoader
        anchors.fill: parent
        active: d.videoSource.toString() !== ""
        sourceComponent: Item {
            readonly property alias playbackState: player.playbackState
            readonly property alias position: player.position

            MediaPlayer {
                id: player
                objectName: "headerBackdropPlayer"
                source: d.videoSource
                loops: MediaPlayer.Infinite
                videoOutput: frames.videoSink
                // Some media backends stop at the end despite `loops`: start again from the
                // first frame.
                onMediaStatusChanged: {
                    if (mediaStatus === MediaPlayer.EndOfMedia && root.windowShown) {
                        player.position = 0
                        player.play()
                    }
                }
            }
            // Fills the view, cropping what overflows.
            PlumoraMenuBackdropVideoFrames {
                id: frames
                objectName: "headerBackdropVideo"
                anchors.fill: parent
                cornerRadius: root.cornerRadius
                blurRadius: root.blurRadius
            }
            Connections {
                target: root
                function onWindowShownChanged() {
                    if (root.windowShown)
                        player.play()
                    else
                        player.pause()
                }
            }
            Component.onCompleted: {
                if (root.windowShown)
                    player.play()
            }
        }
    }
}
