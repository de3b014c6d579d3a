import QtQuick
import Plumora.DesignSystem

// The label over its optional subtitle, which wraps instead of being cut.
Column {
    id: column

    required property string label
    property string subtitle: ""
    required property GlassTheme theme

    spacing: 1

    Text {
        objectName: "settingsRowLabel"
        width: column.width
        textFormat: Text.PlainText
        text: column.label
        font: PlumoraTypography.body
        color: column.theme.primaryText
        elide: Text.ElideRight
    }
    Text {
        objectName: "settingsRowSubtitle"
        width: column.width
        visible: column.subtitle.length > 0
        textFormat: Text.PlainText
        text: column.subtitle
        font: PlumoraTypography.micro
        color: column.theme.secondaryText
        wrapMode: Text.Wrap
    }
}
