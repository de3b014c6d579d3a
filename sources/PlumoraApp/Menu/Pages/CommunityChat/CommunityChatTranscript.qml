pragma ComponentBehavior: Bound

import QtQuick
import Plumora.Account
import Plumora.DesignSystem
import Plumora.Menu.Pages.CommunityChat

// The selected room's messages as clusters (the user's own on the right), or the room's empty
// card; kept scrolled to the newest message.
Item {
    id: card
    objectName: "communityChatTranscript"

    required property CommunityChatPageModel model
    required property GlassTheme theme

    implicitHeight: 312

    // A turn of the event loop later, so the new rows are laid out first.
    function scrollToBottom() {
        Qt.callLater(() => { // qmllint disable type
            scroller.to = Math.max(0, flick.contentHeight - flick.height)
            scroller.restart()
        })
    }

    Component.onCompleted: {
        flick.contentY = Math.max(0, flick.contentHeight - flick.height)
        scrollToBottom()
    }

    Connections {
        target: card.model
        property int lastCount: card.model.messageCount
        property string lastNewest: card.model.newestMessageID
        property string lastChannel: card.model.selectedChannel
        function onTranscriptChanged() {
            if (lastCount !== card.model.messageCount || lastNewest !== card.model.newestMessageID) {
                lastCount = card.model.messageCount
                lastNewest = card.model.newestMessageID
                card.scrollToBottom()
            }
        }
        function onChanged() {
            if (lastChannel !== card.model.selectedChannel) {
                lastChannel = card.model.selectedChannel
                card.scrollToBottom()
            }
        }
    }

    PlumoraPanelCardBackground {
        anchors.fill: parent
    }

    Flickable {
        id: flick
        objectName: "communityChatTranscriptScroll"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds

        NumberAnimation {
            id: scroller
            target: flick
            property: "contentY"
            to: 0
            duration: 180
            easing.type: Easing.OutCubic
        }

        Column {
            id: content
            x: 12
            y: 12
            width: flick.width - 24
            spacing: 12

            CommunityChatEmptyCard {
                visible: card.model.clusters.length === 0
                width: parent.width
                model: card.model
                theme: card.theme
            }

            Repeater {
                model: card.model.clusters

                CommunityChatClusterRow {
                    required property var modelData

                    width: content.width
                    cluster: modelData
                    theme: card.theme
                }
            }
        }
    }
}
