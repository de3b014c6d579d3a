import QtQuick
import Plumora.DesignSystem

// A vertical scroll area of fixed height with no native scroll bars: a thin thumb just outside its
// trailing edge shows while the user scrolls or hovers and fades out after the last scroll.
Item {
    id: root

    // Hide timer's clock, from the app model.
    property PlumoraViewClock clock: null
    // What scrolls; its height is the content's height.
    default property alias content: contentColumn.data
    // Exposed for the pages that move the position themselves.
    readonly property alias flickable: flickable
    readonly property alias scrollState: scrollState

    implicitHeight: 0

    TrackedScrollState {
        id: scrollState
        clock: root.clock
        height: root.height
    }

    Flickable {
        id: flickable
        objectName: "trackedScrollFlickable"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: contentColumn.height
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick

        function report() {
            scrollState.observe(contentY - originY, contentHeight, height);
        }

        onContentYChanged: report()
        onContentHeightChanged: report()
        onHeightChanged: report()
        Component.onCompleted: report()

        Column {
            id: contentColumn
            width: flickable.width
        }

        HoverHandler {
            onHoveredChanged: scrollState.hovering = hovered
        }
    }

    Item {
        id: thumbBar
        objectName: "trackedScrollThumbBar"
        // The 2-point bar sits 6 to 8 points beyond the trailing edge; it takes no input.
        x: root.width + 6
        width: 2
        height: root.height
        visible: scrollState.needsScroll
        opacity: scrollState.thumbVisible ? 1 : 0
        enabled: false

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
}
