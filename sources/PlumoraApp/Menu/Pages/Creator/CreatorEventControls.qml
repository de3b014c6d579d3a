import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Creator

// One special event or gag of the active companion, fired on the desktop.
Item {
    id: controls

    required property CreatorTabModel tab
    required property GlassTheme theme

    implicitHeight: empty.visible ? empty.implicitHeight : row.implicitHeight

    CreatorChoicePick {
        id: pick
        choices: controls.tab.eventChoices
    }
    CreatorEmptyText {
        id: empty
        objectName: "creatorEventEmpty"
        visible: pick.choices.length === 0
        width: controls.width
        text: "No companion scene is loaded."
        theme: controls.theme
    }
    CreatorTileRow {
        id: row
        visible: !empty.visible
        width: controls.width
        pick: pick
        accessibleName: "Event"
        tint: PlumoraChrome.accentB
        theme: controls.theme
        tileName: "creator.event.trigger"
        icon: "sparkles"
        label: "Trigger"
        caption: "Run the event"
        onActivated: controls.tab.triggerEvent(pick.effective)
    }
}
