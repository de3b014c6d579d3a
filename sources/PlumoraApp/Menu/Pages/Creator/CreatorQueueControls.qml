import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Creator

// Stages animations, events, activities and moves as a numbered sequence, then plays a copy of
// it on the desktop. The sequence lives only with the card.
Column {
    id: controls

    required property CreatorTabModel tab
    required property GlassTheme theme

    spacing: 8

    CreatorQueueModel {
        id: queue
        tab: controls.tab
        moveStyle: stylePick.effective
        moveDirection: directionPick.effective
    }
    CreatorChoicePick {
        id: animationPick
        choices: controls.tab.animationChoices
    }
    CreatorChoicePick {
        id: eventPick
        choices: controls.tab.queueEventChoices
    }
    CreatorChoicePick {
        id: activityPick
        choices: controls.tab.activityChoices
    }
    CreatorChoicePick {
        id: stylePick
        choices: queue.moveStyles
        selected: "walk"
    }
    CreatorChoicePick {
        id: directionPick
        choices: queue.moveDirections
        selected: "right"
    }
    CreatorChoicePick {
        id: windowPick
        choices: controls.tab.windowChoices
    }

    CreatorTileRow {
        visible: animationPick.choices.length > 0
        width: controls.width
        pick: animationPick
        accessibleName: "Queue animation"
        tint: PlumoraChrome.accentA
        theme: controls.theme
        tileName: "creator.queue.addAnimation"
        icon: "plus.circle"
        label: "Add"
        caption: "Queue the animation"
        onActivated: queue.addAnimation(animationPick.effective)
    }
    CreatorTileRow {
        visible: eventPick.choices.length > 0
        width: controls.width
        pick: eventPick
        accessibleName: "Queue event"
        tint: PlumoraChrome.accentB
        theme: controls.theme
        tileName: "creator.queue.addEvent"
        icon: "plus.circle"
        label: "Add"
        caption: "Queue the event"
        onActivated: queue.addEvent(eventPick.effective)
    }
    CreatorTileRow {
        visible: activityPick.choices.length > 0
        width: controls.width
        pick: activityPick
        accessibleName: "Queue activity"
        tint: PlumoraChrome.accentC
        theme: controls.theme
        tileName: "creator.queue.addActivity"
        icon: "plus.circle"
        label: "Add"
        caption: "Queue the activity"
        onActivated: queue.addActivity(activityPick.effective)
    }
    // The move row: the gait, then the direction (ground moves) or the window (jumps).
    Item {
        id: moveRow
        width: controls.width
        implicitHeight: addMove.implicitHeight
        readonly property real pickerWidth: (moveRow.width - addMove.width - 16) / 2

        CreatorPicker {
            objectName: "creator.queue.gait"
            anchors.verticalCenter: parent.verticalCenter
            width: moveRow.pickerWidth
            pick: stylePick
            accessibleName: "Queue gait"
            tint: PlumoraChrome.accentB
            theme: controls.theme
        }
        CreatorPicker {
            objectName: "creator.queue.direction"
            visible: queue.groundMove
            x: moveRow.pickerWidth + 8
            anchors.verticalCenter: parent.verticalCenter
            width: moveRow.pickerWidth
            pick: directionPick
            accessibleName: "Queue direction"
            tint: PlumoraChrome.accentB
            theme: controls.theme
        }
        CreatorPicker {
            objectName: "creator.queue.window"
            visible: !queue.groundMove && windowPick.choices.length > 0
            x: moveRow.pickerWidth + 8
            anchors.verticalCenter: parent.verticalCenter
            width: moveRow.pickerWidth
            pick: windowPick
            accessibleName: "Queue jump window"
            tint: PlumoraChrome.accentB
            theme: controls.theme
        }
        CreatorEmptyText {
            objectName: "creatorQueueNoWindow"
            visible: !queue.groundMove && windowPick.choices.length === 0
            x: moveRow.pickerWidth + 8
            anchors.verticalCenter: parent.verticalCenter
            width: moveRow.pickerWidth
            text: "No perchable window in view"
            theme: controls.theme
        }
        PlumoraActionTile {
            id: addMove
            objectName: "creator.queue.addMove"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 140
            clip: true
            enabled: queue.canAddMove
            opacity: enabled ? 1 : 0.45
            icon: "plus.circle"
            label: "Add"
            caption: "Queue the move"
            dark: controls.theme.dark
            onActivated: queue.addMove(windowPick.effective)
        }
    }
    Column {
        objectName: "creatorQueueDistance"
        visible: queue.groundMove
        width: controls.width
        spacing: 4

        Item {
            width: parent.width
            height: distanceValue.implicitHeight

            Text {
                textFormat: Text.PlainText
                text: "Distance"
                font: PlumoraTypography.caption
                color: controls.theme.secondaryText
            }
            Text {
                id: distanceValue
                objectName: "creatorDistanceValue"
                anchors.right: parent.right
                textFormat: Text.PlainText
                text: queue.distanceText
                font: PlumoraTypography.caption
                color: controls.theme.primaryText
            }
        }
        PlumoraMenuLiquidGlassSlider {
            id: distanceSlider
            width: parent.width
            height: 34
            from: 0.05
            to: 1
            value: queue.moveDistance
            accent: PlumoraChrome.accentB
            glassTheme: controls.theme
            accessibilityLabel: "Move distance"
            accessibilityValue: queue.distanceAccessibilityValue
            onMoved: newValue => {
                queue.moveDistance = newValue;
                distanceSlider.value = Qt.binding(() => queue.moveDistance);
            }
        }
    }
    CreatorEmptyText {
        objectName: "creatorQueueEmpty"
        visible: queue.count === 0
        width: controls.width
        text: "Queue is empty — add animations, events, activities, or moves above."
        theme: controls.theme
    }
    Column {
        objectName: "creatorQueueList"
        visible: queue.count > 0
        width: controls.width
        spacing: 4

        // qmllint disable unqualified

        Repeater {
            model: queue

            Rectangle {
                id: entryRow
                required property string numberedTitle
                required property string removeLabel
                required property string entryID
                width: controls.width
                height: entryText.implicitHeight + 10
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.05)

                Text {
                    id: entryText
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 20 - removeButton.width - 8
                    textFormat: Text.PlainText
                    text: entryRow.numberedTitle
                    font: PlumoraTypography.caption
                    color: controls.theme.primaryText
                    elide: Text.ElideRight
                }
                PlumoraSymbol {
                    id: removeButton
                    objectName: "creatorQueueRemove"
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: "xmark.circle.fill"
                    tint: controls.theme.secondaryText
                    pointSize: 12
                    Accessible.role: Accessible.Button
                    Accessible.name: entryRow.removeLabel

                    TapHandler {
                        onTapped: queue.remove(entryRow.entryID)
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
    Row {
        id: queueControls
        objectName: "creatorQueueControls"
        visible: queue.count > 0
        width: controls.width
        spacing: 8
        // Play and Clear share the row, and Stop with them while a sequence plays.
        readonly property real tileWidth: (width - spacing * (controls.tab.queuePlaying ? 2 : 1))
                                          / (controls.tab.queuePlaying ? 3 : 2)

        PlumoraActionTile {
            objectName: "creator.queue.play"
            width: queueControls.tileWidth
            clip: true
            enabled: !controls.tab.queuePlaying
            icon: "play.circle"
            label: controls.tab.queuePlaying ? "Playing…" : "Play"
            caption: "Run the sequence"
            dark: controls.theme.dark
            onActivated: controls.tab.playQueue(queue)
        }
        PlumoraActionTile {
            objectName: "creator.queue.stop"
            width: queueControls.tileWidth
            clip: true
            visible: controls.tab.queuePlaying
            icon: "stop.circle"
            label: "Stop"
            caption: "End the sequence"
            dark: controls.theme.dark
            onActivated: controls.tab.stopQueue()
        }
        PlumoraActionTile {
            objectName: "creator.queue.clear"
            width: queueControls.tileWidth
            clip: true
            icon: "trash.circle"
            label: "Clear"
            caption: "Empty the queue"
            dark: controls.theme.dark
            onActivated: queue.clear()
        }
    }
}
