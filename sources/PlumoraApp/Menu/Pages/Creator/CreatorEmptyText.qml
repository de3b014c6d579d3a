import QtQuick
import Plumora.DesignSystem

// A card's note in place of controls with nothing to act on.
Text {
    required property GlassTheme theme

    textFormat: Text.PlainText
    font: PlumoraTypography.caption
    color: theme.secondaryText
    wrapMode: Text.Wrap
}
