import QtQuick
import Plumora.Menu

// The header card's looping backdrop: a silent video from the resource bundle, shown without end
// while its window is shown. One pass is decoded outside the program and its pictures loop. While
// the window is hidden the pictures are let go and only the place where they stopped is kept:
// showing the window again decodes anew and goes on from there. While held (no one looks at the
// panel) the shown picture stays.
// Purely decorative: it never takes the pointer, and with no video in the bundle it draws nothing.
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
    // The picture shown stays.
    property bool held: false
    // Where the last pictures were, in milliseconds: the next ones start there. Given by whoever
    // makes the view, a view made anew goes on where the one before stopped.
    property real stoppedAt: 0

    // The video found for the view; empty when the bundle has none.
    readonly property url videoSource: d.videoSource
    // The pictures step: the window shows, one has arrived and the view is not held.
    readonly property bool playing: d.frames !== null && d.frames.playing
    // Where the shown picture is, in milliseconds.
    readonly property real position: d.frames ? d.frames.position : root.stoppedAt
    readonly property bool windowShown: Window.window !== null && Window.window.visible

    enabled: false

    QtObject {
        id: d
        property url videoSource
        // The pictures once the loader made them.
        property PlumoraMenuBackdropVideoFrames frames: framesLoader.item as PlumoraMenuBackdropVideoFrames
    }

    Component.onCompleted: d.videoSource = PlumoraMenuHeaderBackdrop.videoUrl(resourceName, resourceExtension)

    Loader {
        id: framesLoader
        anchors.fill: parent
        active: String(d.videoSource) !== "" && root.windowShown
        // Qt 6.4's Loader refuses bound components, and its lint takes outer ids only in bound ones.
        // qmllint disable unqualified
        sourceComponent: PlumoraMenuBackdropVideoFrames {
            objectName: "headerBackdropVideo"
            source: d.videoSource
            // Read when the decoding starts; the view keeps where the pictures are below.
            startAt: root.stoppedAt
            cornerRadius: root.cornerRadius
            blurRadius: root.blurRadius
            held: root.held
            // Pictures being let go may report a last position of their own: kept only while shown.
            onPositionChanged: {
                if (root.windowShown)
                    root.stoppedAt = position
            }
        }
        // qmllint enable unqualified
    }
}
