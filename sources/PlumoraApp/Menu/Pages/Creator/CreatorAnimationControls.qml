import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Creator

// One clip of the loaded companion, played once on the desktop figure.
Item {
    id: controls

    required property CreatorTabModel tab
    required property GlassTheme theme

    implicitHeight: empty.visible ? empty.implicitHeight : row.implicitHeight

    CreatorChoicePick {
        id: pick
        choices: controls.tab.animationChoices
    }
    CreatorEmptyText {
        id: empty
        objectName: "creatorAnimationEmpty"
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
        accessibleName: "Animation"
        tint: PlumoraChrome.accentA
        theme: controls.theme
        tileName: "creator.animation.play"
        icon: "play.circle"
        label: "Play"
        caption: "Trigger the clip"
        onActivated: controls.tab.playAnimation(pick.effective)
    }
}
