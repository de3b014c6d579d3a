pragma ComponentBehavior: Bound

import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Selector
import Plumora.Desktop.Stage

// The companion selector over the desktop: a backdrop that closes it on a click, the dark island
// with one card per companion, and the round close button beside the island's top-right corner.
// The arrow keys move the focus through the model; Return or Space choose the focused card;
// Escape closes.
FocusScope {
    id: root
    objectName: "companionSelectorOverlay"

    property CompanionSelectorOverlayModel selector: null
    property real topInset: 0
    property bool reduceMotion: PlumoraAccessibility.reduceMotion

    readonly property bool presented: root.selector !== null && root.selector.presented
    readonly property companionSelectorIslandGeometry geometry: CompanionSelectorLook.geometry(
        root.width, root.height, root.topInset, root.selector ? root.selector.cards.length : 0)

    focus: true

    Keys.onPressed: event => {
        if (!root.selector)
            return
        const directions = { [Qt.Key_Up]: "up", [Qt.Key_Down]: "down", [Qt.Key_Left]: "left", [Qt.Key_Right]: "right" }
        if (directions[event.key] !== undefined) {
            root.selector.moveFocus(directions[event.key])
            event.accepted = true
        } else if (event.key === Qt.Key_Escape) {
            root.selector.dismiss()
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            if (root.selector.closeFocused)
                root.selector.dismiss()
            else if (root.selector.focusedPackID.length > 0 && root.selector.cardsEnabled)
                root.selector.activate(root.selector.focusedPackID)
            event.accepted = true
        }
    }

    // Takes clicks only while the island shows.
    DesktopInteractiveSurfaceView {
        objectName: "selectorBackdrop"
        anchors.fill: parent
        visible: root.presented
        MouseArea {
            width: root.width
            height: root.height
            onClicked: root.selector.dismiss()
        }
    }

    PlumoraMenuSurfaceTransition {
        id: island
        objectName: "selectorIsland"
        x: root.geometry.centre.x - root.geometry.width / 2
        y: root.geometry.centre.y - root.geometry.height / 2
        width: root.geometry.width
        height: root.geometry.height
        settling: PlumoraMenuSupportMotion.selectorIsland
        fades: true
        reduceMotion: root.reduceMotion
        presented: root.presented
        visible: progress > 0.001
        // The overlay root's selector spring (response 0.42 s, damping fraction 0.86).
        Behavior on progress {
            SpringAnimation {
                spring: 22.4
                damping: 0.86
                epsilon: 0.001
            }
        }

        DesktopInteractiveSurfaceView {
            width: island.width
            height: island.height
            visible: root.presented

            CompanionSelectorIslandSurface {
                width: island.width
                height: island.height
            }
            Flickable {
                objectName: "selectorGrid"
                x: root.geometry.gridSideInset
                y: root.geometry.gridTopInset
                width: island.width - 2 * root.geometry.gridSideInset
                height: island.height - root.geometry.gridTopInset - root.geometry.gridBottomInset
                contentWidth: width
                contentHeight: cards.height
                clip: false

                Flow {
                    id: cards
                    // Rows of whole cards, centred in the grid's box.
                    readonly property int count: root.selector ? root.selector.cards.length : 0
                    readonly property int columns: Math.max(1, Math.min(cards.count, Math.floor((parent.width + 32) / (126 + 32))))
                    x: (parent.width - width) / 2
                    width: cards.columns * 126 + (cards.columns - 1) * 32
                    spacing: 32
                    Repeater {
                        model: root.selector ? root.selector.cards : []
                        delegate: CompanionSelectorCardView {
                            cardsEnabled: root.selector.cardsEnabled
                            onPressed: packID => root.selector.activate(packID)
                        }
                    }
                }
            }
        }
    }

    ClickCaptureHostingView {
        id: closeButton
        objectName: "selectorCloseButton"
        readonly property bool highlighted: (root.selector !== null && root.selector.closeFocused) || closeButton.hovering
        x: root.geometry.closeButtonCentre.x - 38
        y: root.geometry.closeButtonCentre.y - 38
        width: 76
        height: 76
        z: 24
        visible: opacity > 0.01
        opacity: root.presented ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 180 } }
        Accessible.role: Accessible.Button
        Accessible.name: "Close companion selector"
        onLeftClick: root.selector.dismiss()

        Rectangle {
            objectName: "selectorCloseCircle"
            x: 12
            y: 12
            width: 52
            height: 52
            radius: 26
            color: Qt.rgba(0, 0, 0, 0.96)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, CompanionSelectorLook.closeBorderOpacity(closeButton.highlighted))
            scale: CompanionSelectorLook.closeScale(closeButton.highlighted)
            Behavior on scale { NumberAnimation { duration: 160 } }

            PlumoraSymbol {
                anchors.centerIn: parent
                name: "xmark"
                tint: Qt.rgba(1, 1, 1, 0.92)
                pointSize: 14
            }
        }
    }
}
