import QtQuick
import Plumora.DesignSystem

// The help text of the item this fills, drawn as the desktop style draws a tooltip: the
// palette's tooltip colours, a one-point border over a faint shadow, the default font, six points
// of padding, wrapped when wider than the window. It shows `delay` ms after `shown` turns on and
// goes at once when it turns off. Plain Qt Quick, so a view that shows it does not load Qt Quick
// Controls; its bubble is made only while it shows, as a page holds many of these.
Item {
    id: tip

    // Whether the pointer asks for the help now.
    property bool shown: false
    property string text: ""
    // How long the pointer must rest before the help shows, in ms.
    property int delay: 0
    // Whether the help is on screen.
    readonly property bool opened: bubble.item !== null

    // The delay has passed while the help is asked for.
    property bool due: false

    anchors.fill: parent

    onShownChanged: {
        if (tip.shown && tip.delay > 0) {
            wait.restart()
        } else {
            wait.stop()
            tip.due = tip.shown
        }
    }
    onTextChanged: place()

    // Centred above the item, or under it near the window's top, inside the window's margins.
    function place() {
        const window = bubble.parent
        const drawn = bubble.item as Rectangle
        if (window === null || drawn === null)
            return
        drawn.width = PlumoraToolTipPlacement.width(drawn.implicitWidth, window.width)
        const target = tip.mapToItem(window, 0, 0, tip.width, tip.height)
        const placed = PlumoraToolTipPlacement.placed(target, Qt.size(drawn.width, drawn.implicitHeight),
                                                      Qt.size(window.width, window.height))
        // On whole pixels: between two, the software renderer leaves a clear seam along its edges.
        bubble.x = Math.round(placed.x)
        bubble.y = Math.round(placed.y)
        drawn.height = placed.height
    }

    Timer {
        id: wait
        interval: tip.delay
        onTriggered: tip.due = true
    }

    // On the window's content item: above the rest of the window and clipped by nothing.
    Loader {
        id: bubble
        parent: tip.Window.contentItem
        z: 1000000
        active: tip.due && tip.visible
        onLoaded: tip.place()
        // A tooltip asked for before its item was in a window is placed once it is.
        onParentChanged: tip.place()

        // Qt 6.4's Loader refuses bound components, and its lint takes outer ids only in bound ones.
        // qmllint disable unqualified
        sourceComponent: Rectangle {
            objectName: "toolTip"
            implicitWidth: label.implicitWidth + 2 * label.x
            implicitHeight: label.implicitHeight + 2 * label.y
            color: tip.palette.toolTipBase
            border.color: tip.palette.toolTipText
            Accessible.role: Accessible.ToolTip
            Accessible.name: tip.text

            // Kept inside the window as it changes size.
            Connections {
                target: bubble.parent
                function onWidthChanged() { tip.place() }
                function onHeightChanged() { tip.place() }
            }

            Rectangle {
                z: -1
                x: 1
                y: 1
                width: parent.width
                height: parent.height
                color: tip.palette.shadow
                opacity: 0.5
            }

            Text {
                id: label
                objectName: "toolTipText"
                x: 6
                y: 6
                width: parent.width - 2 * x
                text: tip.text
                wrapMode: Text.Wrap
                color: tip.palette.toolTipText
            }
        }
        // qmllint enable unqualified
    }
}
