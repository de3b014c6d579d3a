import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem

// A gift lab picker on the glass input field: its entries, the one shown, and the pick the user
// makes; its name is for assistive technology only.
ComboBox {
    id: picker

    required property list<string> entries
    required property int shownIndex
    required property string accessibleName
    required property color tint
    required property GlassTheme theme

    signal picked(int index)

    implicitHeight: 34
    model: picker.entries
    currentIndex: picker.shownIndex
    font: PlumoraTypography.caption
    leftPadding: 0
    rightPadding: 0
    Accessible.name: picker.accessibleName
    onActivated: index => picker.picked(index)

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
