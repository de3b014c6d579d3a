import QtQuick
import Plumora.DesignSystem

// The thin thumb of a vertical scroll area, for any Flickable (a list that makes only the rows it
// shows included): a 2-point bar 6 to 8 points beyond the flickable's trailing edge that shows
// while the user scrolls or hovers and fades out after the last scroll. A sibling of the
// flickable; whoever holds the flickable reports hovering to `scrollState`.
Item {
    id: root

    // Hide timer's clock, from the app model.
    property PlumoraViewClock clock: null
    required property Flickable flickable
    readonly property alias scrollState: scrollState

    function report() {
        scrollState.observe(root.flickable.contentY - root.flickable.originY, root.flickable.contentHeight,
                            root.flickable.height);
    }

    objectName: "trackedScrollThumbBar"
    x: root.flickable.x + root.flickable.width + 6
    y: root.flickable.y
    width: 2
    height: root.flickable.height
    visible: scrollState.needsScroll
    opacity: scrollState.thumbVisible ? 1 : 0
    enabled: false

    Component.onCompleted: root.report()

    TrackedScrollState {
        id: scrollState
        clock: root.clock
        height: root.flickable.height
    }

    Connections {
        target: root.flickable
        function onContentYChanged() {
            root.report();
        }
        function onOriginYChanged() {
            root.report();
        }
        function onContentHeightChanged() {
            root.report();
        }
        function onHeightChanged() {
            root.report();
        }
    }

    Behavior on opacity {
        NumberAnimation {
            duration: 180
            easing.type: Easing.InOutQuad
        }
    }

    Rectangle {
        objectName: "trackedScrollTrack"
        y: 4
        width: 2
        height: scrollState.trackLength
        radius: 1
        color: Qt.rgba(1, 1, 1, 0.10)
    }

    Rectangle {
        objectName: "trackedScrollThumb"
        y: scrollState.thumbOffset + 4
        width: 2
        height: scrollState.thumbHeight
        radius: 1
        color: Qt.rgba(1, 1, 1, 0.45)
    }
}
