import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem
import Plumora.Menu.Pages.Creator

// A creator picker on the glass input field: shows the pick's effective entry and writes what
// the user picks; its name is for assistive technology only.
ComboBox {
    id: picker

    required property CreatorChoicePick pick
    required property string accessibleName
    required property color tint
    required property GlassTheme theme

    implicitHeight: 34
    model: picker.pick.titles
    currentIndex: picker.pick.effectiveIndex
    font: PlumoraTypography.caption
    leftPadding: 0
    rightPadding: 0
    Accessible.name: picker.accessibleName
    onActivated: index => picker.pick.pick(index)

    contentItem: Text {
        leftPadding: 10
        rightPadding: picker.indicator ? picker.indicator.width : 8
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        text: picker.displayText
        font: picker.font
        color: picker.theme.primaryText
        elide: Text.ElideRight
    }
    background: PlumoraGlassInputFieldBackground {
        tint: picker.tint
        cornerRadius: 10
        isFocused: false
    }
}
