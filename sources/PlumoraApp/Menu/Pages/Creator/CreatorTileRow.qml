import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Creator

// A picker taking the width left, then a 140-point action tile.
Item {
    id: row

    required property CreatorChoicePick pick
    required property string accessibleName
    required property color tint
    required property GlassTheme theme
    required property string tileName
    required property string icon
    required property string label
    required property string caption
    property bool tileEnabled: true
    // Shown in the picker's place (a caption of why there is nothing to pick).
    property string placeholder: ""

    signal activated()

    implicitHeight: Math.max(tile.implicitHeight, 34)

    CreatorPicker {
        objectName: row.tileName + ".picker"
        visible: row.placeholder.length === 0
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - tile.width - 8
        pick: row.pick
        accessibleName: row.accessibleName
        tint: row.tint
        theme: row.theme
    }
    Text {
        visible: row.placeholder.length > 0
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - tile.width - 8
        textFormat: Text.PlainText
        text: row.placeholder
        font: PlumoraTypography.caption
        color: row.theme.secondaryText
        wrapMode: Text.Wrap
    }
    PlumoraActionTile {
        id: tile
        objectName: row.tileName
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 140
        clip: true
        enabled: row.tileEnabled
        opacity: enabled ? 1 : 0.45
        icon: row.icon
        label: row.label
        caption: row.caption
        dark: row.theme.dark
        onActivated: row.activated()
    }
}
