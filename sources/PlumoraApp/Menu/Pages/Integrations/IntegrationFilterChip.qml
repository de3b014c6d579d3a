import QtQuick
import Plumora.DesignSystem

// A filter chip of the integrations page.
Item {
    id: chip

    required property string title
    required property bool isSelected
    required property GlassTheme theme

    signal clicked()

    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 14

    PlumoraSelectablePanelBackground {
        anchors.fill: parent
        tint: PlumoraChrome.accentA
        isActive: chip.isSelected
        cornerRadius: 13
    }
    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: chip.title
        font: PlumoraTypography.meta
        color: chip.isSelected ? chip.theme.activeText : chip.theme.secondaryText
    }
    TapHandler {
        onTapped: chip.clicked()
    }
}
