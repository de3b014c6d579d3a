import QtQuick

// Reports whether the pointer is over its rectangle, once per change, a turn after it; it takes
// no clicks, so they reach the views beneath.
Item {
    id: root

    signal hoverChanged(bool hovering)

    property bool reported: false

    HoverHandler {
        id: hover
        // Qt 6.4's lint takes Qt.callLater, a method, for a property of unknown kind.
        onHoveredChanged: Qt.callLater(root.report) // qmllint disable type
    }

    function report() {
        if (hover.hovered === root.reported)
            return;
        root.reported = hover.hovered;
        root.hoverChanged(root.reported);
    }
}
