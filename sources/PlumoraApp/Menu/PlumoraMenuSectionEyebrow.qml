import QtQuick
import Plumora.DesignSystem

// A section's small upper-case heading.
Text {
    required property string title
    required property GlassTheme theme

    textFormat: Text.PlainText
    text: title.toUpperCase()
    font.family: PlumoraTypography.eyebrow.family
    font.pixelSize: PlumoraTypography.eyebrow.pixelSize
    font.weight: PlumoraTypography.eyebrow.weight
    font.letterSpacing: 0.7
    color: theme.withOpacity(theme.secondaryText, 0.88)
}
