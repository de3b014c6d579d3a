import QtQuick
import QtQuick.Window
import Plumora.Browser

// The browser workspace window: the root view over the backdrop. Where a compositing manager
// shows what lies behind, the window is clear and the backdrop translucent; elsewhere it is an
// opaque dark fill.
Window {
    id: root

    required property BrowserWebContext context
    // A compositing manager shows what lies behind the window.
    required property bool glass

    title: "Browser Workspace"
    color: root.glass ? "transparent" : BrowserWorkspaceStyle.opaqueFill

    BrowserWorkspaceView {
        anchors.fill: parent
        context: root.context
    }
}
