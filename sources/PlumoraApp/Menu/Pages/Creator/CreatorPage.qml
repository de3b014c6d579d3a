import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Creator

// The creator tab: its seven cards in one column, 8 points apart, scrolling within 460 points.
// The cards' picks, draft and queue live with this page and start afresh when it is shown anew.
Item {
    id: page
    objectName: "creatorPage"

    required property PlumoraMenuSurface surface
    // The page's part (registered with the page).
    required property CreatorTabModel model

    implicitWidth: 360
    implicitHeight: Math.min(column.implicitHeight + 24, 460, page.surface.menu.lifecycle.tabContentRoom)

    PlumoraRoutePanelBackground {
        anchors.fill: parent
    }

    // Windows come into view and leave without telling; the pickers ask again while shown.
    Timer {
        interval: 1000
        repeat: true
        running: page.visible
        onTriggered: page.model.refreshChoices()
    }

    TrackedScrollView {
        id: scroller
        objectName: "creatorScroller"
        anchors.fill: parent

        Column {
            id: column
            objectName: "creatorCards"
            x: 12
            topPadding: 12
            bottomPadding: 12
            width: page.width - 24
            spacing: 8

            // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate and a
            // component.

            // qmllint disable unqualified

            Repeater {
                model: page.model.cards

                CreatorCard {
                    id: slot
                    required property creatorTabCard modelData
                    objectName: "creatorCard-" + slot.modelData.key
                    width: column.width
                    eyebrow: slot.modelData.eyebrow
                    title: slot.modelData.title
                    caption: slot.modelData.caption
                    theme: page.surface.theme
                    sharedRows: page.surface.menu.sharedRows
                    controls: slot.modelData.key === "delay" ? delayControls
                            : slot.modelData.key === "animations" ? animationControls
                            : slot.modelData.key === "events" ? eventControls
                            : slot.modelData.key === "activities" ? activityControls
                            : slot.modelData.key === "mobility" ? mobilityControls
                            : slot.modelData.key === "message" ? messageControls
                            : slot.modelData.key === "queue" ? queueControls : null
                }
            }
        }
    }

    Component {
        id: delayControls
        CreatorDelayControls {
            tab: page.model
            theme: page.surface.theme
        }
    }
    Component {
        id: animationControls
        CreatorAnimationControls {
            tab: page.model
            theme: page.surface.theme
        }
    }
    Component {
        id: eventControls
        CreatorEventControls {
            tab: page.model
            theme: page.surface.theme
        }
    }
    Component {
        id: activityControls
        CreatorActivityControls {
            tab: page.model
            theme: page.surface.theme
        }
    }
    Component {
        id: mobilityControls
        CreatorMobilityControls {
            tab: page.model
            theme: page.surface.theme
        }
    }
    Component {
        id: messageControls
        CreatorMessageControls {
            tab: page.model
            theme: page.surface.theme
        }
    }
    Component {
        id: queueControls
        CreatorQueueControls {
            tab: page.model
            theme: page.surface.theme
        }
    }
}
