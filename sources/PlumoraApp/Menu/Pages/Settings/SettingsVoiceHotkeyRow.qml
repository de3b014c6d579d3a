import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem
import Plumora.Menu.Pages.Settings

// The voice hotkey row: which modifier chord starts or ends a live voice conversation, chosen
// from a picker on the glass input field.
Item {
    id: row

    required property SettingsVoiceHotkeyModel model
    required property GlassTheme theme

    implicitHeight: Math.max(labels.implicitHeight, picker.implicitHeight) + 16

    PlumoraSymbol {
        id: symbol
        x: 0
        width: 20
        anchors.verticalCenter: parent.verticalCenter
        name: "keyboard"
        tint: row.theme.secondaryText
        pointSize: 13
    }

    SettingsLabelColumn {
        id: labels
        anchors.left: symbol.right
        anchors.leftMargin: 10
        anchors.right: picker.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        label: "Voice Hotkey"
        subtitle: "Chord that toggles a live voice session"
        theme: row.theme
    }

    ComboBox {
        id: picker
        objectName: "voiceHotkeyPicker"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 150
        implicitHeight: 30
        model: row.model.chordLabels
        currentIndex: row.model.selectedIndex
        font: PlumoraTypography.caption
        Accessible.name: "Voice Hotkey"
        onActivated: index => row.model.choose(index)

        contentItem: Text {
            leftPadding: 10
            rightPadding: picker.indicator ? picker.indicator.width : 8
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: picker.displayText
            font: picker.font
            color: row.theme.primaryText
            elide: Text.ElideRight
        }
        background: PlumoraGlassInputFieldBackground {
            tint: PlumoraChrome.accentB
            cornerRadius: 10
            isFocused: picker.visualFocus
        }
    }
}
