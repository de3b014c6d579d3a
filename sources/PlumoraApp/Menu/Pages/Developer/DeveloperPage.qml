import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Developer

// The developer tab: the built developer cards stacked in the table's order, 8 points apart,
// scrolling within 460 points.
Item {
    id: page
    objectName: "developerPage"

    required property PlumoraMenuSurface surface
    // The page's part (registered with the page).
    required property DeveloperTabModel model

    implicitWidth: 360
    implicitHeight: Math.min(scroller.contentHeight, 460, page.surface.menu.lifecycle.tabContentRoom)

    PlumoraRoutePanelBackground {
        anchors.fill: parent
    }

    Flickable {
        id: scroller
        objectName: "developerScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            objectName: "developerCards"
            x: 12
            y: 12
            width: page.width - 24
            spacing: 8

            // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

            // qmllint disable unqualified

            Repeater {
                model: page.model.cards

                // Each built card of the table in its place; only that card is made.
                Loader {
                    id: slot
                    required property string modelData
                    objectName: "developerCard-" + slot.modelData
                    width: column.width
                    sourceComponent: slot.modelData === "runtime" ? runtimeCard
                                   : slot.modelData === "tuning" ? tuningCard
                                   : slot.modelData === "proactivity" ? proactivityCard
                                   : slot.modelData === "giftLab" ? giftLabCard
                                   : slot.modelData === "conversationGestures" ? conversationGesturesCard
                                   : slot.modelData === "browserAwareness" ? browserAwarenessCard
                                   : slot.modelData === "diagnostics" ? diagnosticsCard
                                   : slot.modelData === "jumpLab" ? jumpLabCard
                                   : slot.modelData === "engagementLab" ? engagementLabCard
                                   : slot.modelData === "journeyLab" ? journeyLabCard : null
                }
            }
        }
    }

    // Over the cards, ahead of the flick each notch would start: the wheel moves the tab by a
    // fixed step per notch. Presses pass through to the cards below.
    Item {
        anchors.fill: scroller

        WheelHandler {
            objectName: "developerWheel"
            target: null
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: event => {
                scroller.contentY = page.model.wheelScrolledContentY(scroller.contentY, scroller.contentHeight,
                                                                     scroller.height, event.angleDelta.y,
                                                                     event.pixelDelta.y);
            }
        }
    }

    Component {
        id: runtimeCard
        DeveloperRuntimeCard {
            surface: page.surface
            card: page.model.runtimeCard
        }
    }
    Component {
        id: tuningCard
        DeveloperTuningCard {
            surface: page.surface
            card: page.model.tuningCard
        }
    }
    Component {
        id: proactivityCard
        DeveloperProactivityCard {
            surface: page.surface
            card: page.model.proactivityCard
        }
    }
    Component {
        id: giftLabCard
        DeveloperGiftLabCard {
            surface: page.surface
            card: page.model.giftLabCard
        }
    }
    Component {
        id: conversationGesturesCard
        DeveloperConversationGesturesCard {
            surface: page.surface
            card: page.model.conversationGesturesCard
        }
    }
    Component {
        id: browserAwarenessCard
        DeveloperBrowserAwarenessCard {
            surface: page.surface
            card: page.model.browserAwarenessCard
        }
    }
    Component {
        id: diagnosticsCard
        DeveloperDiagnosticsCard {
            surface: page.surface
            card: page.model.diagnosticsCard
        }
    }
    Component {
        id: jumpLabCard
        DeveloperJumpLabCard {
            surface: page.surface
            card: page.model.jumpLabCard
        }
    }
    Component {
        id: engagementLabCard
        DeveloperEngagementLabCard {
            surface: page.surface
            card: page.model.engagementLabCard
        }
    }
    Component {
        id: journeyLabCard
        DeveloperJourneyLabCard {
            surface: page.surface
            card: page.model.journeyLabCard
        }
    }
}
