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

            Repeater {
                model: page.model.cards

                delegate: Loader {
                    required property string modelData
                    objectName: "developerCard-" + modelData
                    width: column.width
                    sourceComponent: modelData === "runtime" ? runtimeCard : null
                }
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
}
