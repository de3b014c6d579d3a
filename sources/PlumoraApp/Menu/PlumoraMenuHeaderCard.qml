pragma ComponentBehavior: Bound
import QtQuick
import Plumora.Menu

// The panel's header card: the tab bar over a softly lit looping video. While the host can move
// the panel, dragging the card (past 2 points) moves it; the tab buttons still take clicks.
Item {
    id: card
    objectName: "menuHeaderCard"

    required property MenuHeaderModel header
    // The panel's colour scheme (its glass theme's), which picks the tab inks.
    property bool dark: false
    // The desktop's reduce-motion setting.
    property bool reduceMotion: false

    readonly property real cornerRadius: 24

    implicitHeight: tabBar.implicitHeight + 16

    Binding {
        target: card.header.tabBar
        property: "dark"
        value: card.dark
    }

    // The backdrop: decorative, hidden from assistive technology, never takes the pointer.
    Item {
        id: backdrop
        objectName: "menuHeaderBackdrop"
        anchors.fill: parent
        enabled: false
        Accessible.ignored: true

        // A soft shadow 4 points down, in stacked rims since the software renderer has no blur.
        Repeater {
            model: 4
            delegate: Rectangle {
                required property int index
                x: -index * 2
                y: 4 - index * 2
                width: backdrop.width + index * 4
                height: backdrop.height + index * 4
                radius: card.cornerRadius + index * 2
                color: Qt.rgba(0, 0, 0, 0.08 / 4)
            }
        }

        PlumoraMenuHeaderBackdropView {
            id: video
            anchors.fill: parent
            cornerRadius: card.cornerRadius
            blurRadius: 3
            opacity: 0.96
            held: card.header.attention.unattended
            // Kept on the header, so that a card made anew goes on where this one stopped.
            stoppedAt: card.header.backdropStoppedAt
            onStoppedAtChanged: card.header.backdropStoppedAt = stoppedAt
        }

        // The labels' ground: a wash that holds their contrast whatever the video shows.
        Rectangle {
            objectName: "menuHeaderWash"
            anchors.fill: parent
            radius: card.cornerRadius
            color: card.header.tabBar.labelGround
            border.width: 0.6
            border.color: Qt.rgba(1, 1, 1, 0.2)
        }
        // No corner highlight: without a blur it draws as a hard-edged smear over the first tab.
    }

    PlumoraMenuTabBar {
        id: tabBar
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        tabs: card.header.tabBar
        reduceMotion: card.reduceMotion
    }

    DragHandler {
        objectName: "menuHeaderDrag"
        target: null
        dragThreshold: 2
        onTranslationChanged: {
            if (active)
                card.header.headerDragChanged()
        }
        onActiveChanged: {
            if (!active)
                card.header.headerDragEnded()
        }
    }
}
