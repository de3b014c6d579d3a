import QtQuick

// What a furniture tile drags over the room: only the item's id, as plain text.
Item {
    property string itemID: ""
    // A drag is under way.
    property bool dragging: false

    width: 1
    height: 1
    Drag.keys: ["text/plain"]
    Drag.mimeData: ({ "text/plain": itemID })
    Drag.dragType: Drag.Internal
    Drag.active: dragging
}
