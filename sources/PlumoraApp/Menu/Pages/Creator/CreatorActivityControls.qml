import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Creator

// One looping activity started on cue, and the running row whose Stop winds it down at once.
Item {
    id: controls

    required property CreatorTabModel tab
    required property GlassTheme theme

    implicitHeight: empty.visible ? empty.implicitHeight : rows.implicitHeight

    CreatorChoicePick {
        id: pick
        choices: controls.tab.activityChoices
    }
    CreatorEmptyText {
        id: empty
        objectName: "creatorActivityEmpty"
        visible: pick.choices.length === 0
        width: controls.width
        text: "The active companion has no phased activities."
        theme: controls.theme
    }
    Column {
        id: rows
        visible: !empty.visible
        width: controls.width
        spacing: 8

        CreatorTileRow {
            width: rows.width
            pick: pick
            accessibleName: "Activity"
            tint: PlumoraChrome.accentC
            theme: controls.theme
            tileName: "creator.activity.start"
            icon: "play.circle"
            label: "Start"
            caption: "Loop until stopped"
            onActivated: controls.tab.startActivity(pick.effective)
        }
        Item {
            objectName: "creatorActivityRunning"
            visible: controls.tab.runningActivityText.length > 0
            width: rows.width
            height: visible ? stopTile.implicitHeight : 0

            Text {
                objectName: "creatorActivityRunningText"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - stopTile.width - 8
                textFormat: Text.PlainText
                text: controls.tab.runningActivityText
                font: PlumoraTypography.caption
                color: controls.theme.secondaryText
                elide: Text.ElideRight
            }
            PlumoraActionTile {
                id: stopTile
                objectName: "creator.activity.stop"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 140
                clip: true
                icon: "stop.circle"
                label: "Stop"
                caption: "Wind down via phase 3"
                dark: controls.theme.dark
                onActivated: controls.tab.stopActivity()
            }
        }
    }
}
