import QtQuick
import Plumora.DesignSystem
import Plumora.Menu

// A read-only diagnostic under its eyebrow, in monospaced caption type, selectable for copying.
Column {
    id: block

    required property string eyebrow
    required property string text
    required property GlassTheme theme
    property int pixelSize: PlumoraTypography.caption.pixelSize

    spacing: 2

    PlumoraMenuSectionEyebrow {
        title: block.eyebrow
        theme: block.theme
    }
    TextEdit {
        objectName: "diagnosticText"
        width: block.width
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.PlainText
        text: block.text
        font.family: "monospace"
        font.pixelSize: block.pixelSize
        color: block.theme.secondaryText
        selectionColor: PlumoraChrome.accentA
        wrapMode: TextEdit.WrapAnywhere
    }
}
