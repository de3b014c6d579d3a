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
    readonly property TrackedScrollState scrollState: thumb.scrollState

    implicitHeight: 0

    Flickable {
        id: flickable
        objectName: "trackedScrollFlickable"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: contentColumn.height
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick

        Column {
            id: contentColumn
            width: flickable.width
        }

        HoverHandler {
            onHoveredChanged: thumb.scrollState.hovering = hovered
        }
    }

    TrackedScrollThumb {
        id: thumb
        flickable: flickable
        clock: root.clock
    }
}
