import QtQuick
import Plumora.DesignSystem
import Plumora.Menu

// A developer card's header: the card's name as an eyebrow, its title and a note that wraps.
Column {
    id: header

    required property string eyebrow
    required property string title
    required property string note
    required property GlassTheme theme

    spacing: 4
    // A screen reader names the card by its eyebrow.
    Accessible.role: Accessible.Heading
    Accessible.name: header.eyebrow

    PlumoraMenuSectionEyebrow {
        title: header.eyebrow
        theme: header.theme
    }
    Text {
        width: header.width
        textFormat: Text.PlainText
        text: header.title
        font: PlumoraTypography.headline
        color: header.theme.primaryText
        wrapMode: Text.Wrap
    }
    Text {
        width: header.width
        textFormat: Text.PlainText
        text: header.note
        font: PlumoraTypography.caption
        color: header.theme.secondaryText
        wrapMode: Text.Wrap
    }
}
