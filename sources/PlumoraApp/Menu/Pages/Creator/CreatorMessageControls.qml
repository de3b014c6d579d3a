import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem
import Plumora.Menu.Pages.Creator

// A typed line the companion shows in its bubble and speaks; the draft stays as typed.
Column {
    id: controls

    required property CreatorTabModel tab
    required property GlassTheme theme

    spacing: 8

    readonly property CreatorMessageCardModel message: controls.tab.message
    FontMetrics {
        id: fontMetrics
        font: PlumoraTypography.body
    }
    TextArea {
        id: field
        objectName: "creatorMessageField"
        width: controls.width
        // Two to five lines as the line grows.
        readonly property real chrome: topPadding + bottomPadding
        height: Math.max(2 * fontMetrics.lineSpacing + chrome,
                         Math.min(implicitHeight, 5 * fontMetrics.lineSpacing + chrome))
        wrapMode: TextEdit.Wrap
        placeholderText: controls.message.placeholder(controls.tab.companionName)
        placeholderTextColor: controls.theme.secondaryText
        font: PlumoraTypography.body
        color: controls.theme.primaryText
        selectByMouse: true
        leftPadding: 12
        rightPadding: 12
        topPadding: 8
        bottomPadding: 8
        text: controls.message.draft
        onTextChanged: if (text !== controls.message.draft) controls.message.draft = text

        background: PlumoraGlassInputFieldBackground {
            tint: PlumoraChrome.accentA
            cornerRadius: 12
            isFocused: false
        }
    }
    PlumoraActionTile {
        objectName: "creator.message.say"
        width: controls.width
        enabled: controls.message.canSay
        opacity: enabled ? 1 : 0.45
        icon: "bubble.left.circle"
        label: "Say It"
        caption: controls.message.sayCaption
        dark: controls.theme.dark
        onActivated: controls.tab.sayLine(controls.message.draft)
    }
}
