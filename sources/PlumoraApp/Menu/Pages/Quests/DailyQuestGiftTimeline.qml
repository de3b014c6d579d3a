import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Quests

// The journey's days side by side, scrolling sideways; today is centred when the timeline comes
// into view, and it never moves on its own after the user has moved it.
ListView {
    id: timeline
    objectName: "questsTimeline"

    required property DailyQuestsCardModel card
    required property GlassTheme theme

    property bool userMoved: false

    orientation: ListView.Horizontal
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    height: 72
    // The panel's measuring copy (disabled) needs only the fixed height: it makes no days.
    model: enabled ? card.checkpoints : null

    function centreToday() {
        if (userMoved || card.centredDay < 1 || count < card.centredDay || width <= 0)
            return
        // The rows to the left are made as the view moves there.
        positionViewAtIndex(card.centredDay - 1, ListView.Contain)
        contentX = originX + card.timelineOffsetCentringToday(width)
    }
    Component.onCompleted: centreToday()
    onWidthChanged: centreToday()
    onCountChanged: centreToday()
    onMovementStarted: userMoved = true

    // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

    // qmllint disable unqualified

    delegate: Row {
        id: slot

        required property DailyQuestCheckpointItem modelData

        height: timeline.height

        // The link before every day but the first.
        Rectangle {
            objectName: "questsTimelineLink"
            visible: slot.modelData.hasLink
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -8
            width: timeline.card.linkWidth
            height: 2
            radius: 1
            color: slot.modelData.linkReached ? Qt.rgba(PlumoraChrome.activeStatusTint.r,
                                                        PlumoraChrome.activeStatusTint.g,
                                                        PlumoraChrome.activeStatusTint.b, 0.5)
                                              : Qt.rgba(1, 1, 1, 0.14)
        }

        DailyQuestCheckpoint {
            objectName: "questsCheckpoint-" + slot.modelData.day
            anchors.verticalCenter: parent.verticalCenter
            width: timeline.card.checkpointWidth
            day: slot.modelData.day
            look: slot.modelData.state
            theme: timeline.theme
        }
    }
}
