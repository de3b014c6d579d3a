import QtQuick
import Plumora.DesignSystem

// A small upper-case heading inside an inspector card, 4 points below what precedes it.
Item {
    id: heading

    required property string title
    required property color color

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight + 4

    Text {
        id: label
        y: 4
        textFormat: Text.PlainText
        text: heading.title
        font.family: PlumoraTypography.eyebrow.family
        font.pixelSize: PlumoraTypography.eyebrow.pixelSize
        font.weight: PlumoraTypography.eyebrow.weight
        font.letterSpacing: 0.6
        color: heading.color
    }
}
