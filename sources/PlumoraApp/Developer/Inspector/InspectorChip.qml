import QtQuick
import Plumora.DesignSystem

// A clickable pill of the inspector: an animation, expression, emotion or reaction. It only
// calls its action; the card decides what it plays and when it shows active.
PlumoraTagPill {
    id: chip

    required property GlassTheme theme

    signal activated()

    textFont: PlumoraTypography.micro
    dark: theme.dark
    isHovered: hover.hovered

    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: chip.activated()
    }
}
