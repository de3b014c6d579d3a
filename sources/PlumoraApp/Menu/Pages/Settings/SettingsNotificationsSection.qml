import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Settings

// How the companion makes itself heard: whether it speaks its replies, and how often it chooses
// to speak rather than stay quiet.
Column {
    id: section
    objectName: "settingsNotificationsSection"

    required property SettingsVoiceSectionsModel model
    required property GlassTheme theme
    required property MenuSharedRowsModel sharedRows

    spacing: 0

    SettingsToggleRow {
        objectName: "voiceRepliesRow"
        width: section.width
        icon: "speaker.wave.2"
        label: "Voice Replies"
        subtitle: "Allow spoken responses from companions that support voice"
        isOn: section.model.voiceRepliesOn
        theme: section.theme
        onToggled: on => section.model.setVoiceReplies(on)
    }

    PlumoraMenuPanelDivider {
        objectName: "settingsDivider"
        width: section.width
        sharedRows: section.sharedRows
    }

    SettingsInlineSliderRow {
        objectName: "speaksRow"
        width: section.width
        icon: "waveform"
        label: "Speaks"
        subtitle: "How often Fablewisp chooses voice over quiet presence"
        value: section.model.speaksValue
        lower: 0
        upper: 1
        displayValue: section.model.speaksLevelName
        accent: section.model.speaksAccent
        theme: section.theme
        onMoved: newValue => section.model.setSpeaks(newValue)
    }
}
