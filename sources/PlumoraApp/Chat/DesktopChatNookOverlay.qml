import QtQuick
import Plumora.Browser
import Plumora.Chat

// The docked chat nook on the desktop stage, over the composer: the faded panel, the transcript,
// the title bar and the resize strip along the top edge, each an interactive surface of the
// overlay, and the hover trackers that let the nook rest. The nook part computes every place;
// this view binds the stage's size and the composer's centre into it and draws.
Item {
    id: root

    // The nook part (DesktopChatNookModel).
    property DesktopChatNookModel nook: null
    // The composer's centre on the stage (handed in by the stage view); without a stage, bottom
    // right.
    property point composerPosition: Qt.point(root.width - 210, root.height - 50)
    // The thinking dots; may be none.
    property Component thinkingDots: null
    // The browser agent's session for the transcript's run chip and reports; may be none.
    property BrowserAgentSession browserAgent: null
    // The composer whose target the title chip's badge shows: the companion's picture, or a
    // friend's initials with a dot while the friend is on line; none draws no badge.
    property DesktopChatComposerModel composer: null

    readonly property bool shown: root.nook !== null && root.nook.shown

    Binding {
        target: root.nook
        property: "stageSize"
        value: Qt.size(root.width, root.height)
        when: root.nook !== null
    }
    Binding {
        target: root.nook
        property: "composerPosition"
        value: root.composerPosition
        when: root.nook !== null
    }

    onShownChanged: {
        if (!root.shown && root.nook)
            root.nook.resetDesktopChatHover();
        layers.make()
    }
    Component.onDestruction: {
        if (root.nook)
            root.nook.stageDisappeared();
    }

    // The layers are made the first time the nook shows and kept; they are named by their address,
    // so their views and what those import load then rather than with the stage at launch.
    Loader {
        id: layers

        function make() {
            if (root.shown && layers.item === null)
                layers.setSource("DesktopChatNookLayers.qml", { "overlay": root })
        }

        anchors.fill: parent
        visible: root.shown
        Component.onCompleted: layers.make()
    }
}
