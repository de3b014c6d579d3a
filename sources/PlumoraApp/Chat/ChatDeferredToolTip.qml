import QtQuick

// The style's tooltip over the item this fills, shown while `shown` holds. The tooltip's item is
// made on the first hover and kept, so QtQuick.Controls loads then rather than with the overlay
// at launch; the file is named by its address, which keeps its type out of this file's imports.
Loader {
    id: root

    property bool shown: false
    property string text: ""
    property int delay: 0

    anchors.fill: parent
    active: false
    source: "ChatDeferredToolTipTarget.qml"
    onShownChanged: {
        if (root.shown)
            root.active = true
    }

    Binding {
        target: root.item
        when: root.item !== null
        property: "text"
        value: root.text
    }
    Binding {
        target: root.item
        when: root.item !== null
        property: "delay"
        value: root.delay
    }
    Binding {
        target: root.item
        when: root.item !== null
        property: "shown"
        value: root.shown
    }
}
