pragma ComponentBehavior: Bound
import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Settings

// What decides how the companion may act on this desktop: how loud it speaks, the desktop's
// permissions with the button that fixes a missing one, the wake word, the voice hotkey, opening at login and sharing screen
// context with cloud replies.
Column {
    id: permissions
    objectName: "settingsPermissionsSection"

    required property SettingsVoiceSectionsModel model
    required property SettingsVoiceHotkeyModel voiceHotkey
    required property SettingsWakeWordModel wakeWord
    required property GlassTheme theme
    required property MenuSharedRowsModel sharedRows
    readonly property list<settingsPermissionRow> rows: permissions.model.permissionRows

    spacing: 0

    SettingsInlineSliderRow {
        objectName: "soundRow"
        width: permissions.width
        icon: "speaker.wave.2"
        label: "Sound"
        subtitle: permissions.model.soundSubtitle
        value: permissions.model.soundValue
        lower: 0
        upper: 100
        displayValue: permissions.model.soundReadout
        accent: permissions.model.soundAccent
        theme: permissions.theme
        onMoved: newValue => permissions.model.setSound(newValue)
    }

    PlumoraMenuPanelDivider {
        objectName: "settingsDivider"
        width: permissions.width
        sharedRows: permissions.sharedRows
    }

    Repeater {
        model: permissions.rows

        Column {
            id: permissionEntry
            required property settingsPermissionRow modelData
            required property int index
            width: permissions.width

            SettingsPermissionStatusRow {
                objectName: "permissionRow-" + permissionEntry.modelData.permission
                width: permissions.width
                symbol: permissionEntry.modelData.symbol
                title: permissionEntry.modelData.title
                subtitle: permissionEntry.modelData.subtitle
                actionTitle: permissionEntry.modelData.actionTitle
                theme: permissions.theme
                onFixRequested: permissions.model.requestPermissionFix(permissionEntry.modelData.permission)
            }
            // Between the rows, none after the last.
            PlumoraMenuPanelDivider {
                objectName: "settingsDivider"
                visible: permissionEntry.index < permissions.rows.length - 1
                width: permissions.width
                sharedRows: permissions.sharedRows
            }
        }
    }

    PlumoraMenuPanelDivider {
        objectName: "settingsDivider"
        width: permissions.width
        sharedRows: permissions.sharedRows
    }

    SettingsWakeWordRow {
        objectName: "wakeWordRow"
        visible: permissions.wakeWord.shown
        width: permissions.width
        model: permissions.wakeWord
        theme: permissions.theme
    }

    PlumoraMenuPanelDivider {
        objectName: "settingsDivider"
        visible: permissions.wakeWord.shown
        width: permissions.width
        sharedRows: permissions.sharedRows
    }

    SettingsVoiceHotkeyRow {
        objectName: "voiceHotkeyRow"
        visible: permissions.voiceHotkey.shown
        width: permissions.width
        model: permissions.voiceHotkey
        theme: permissions.theme
    }

    PlumoraMenuPanelDivider {
        objectName: "settingsDivider"
        visible: permissions.voiceHotkey.shown
        width: permissions.width
        sharedRows: permissions.sharedRows
    }

    SettingsToggleRow {
        objectName: "launchAtLoginRow"
        width: permissions.width
        icon: "arrow.right.to.line"
        label: "Launch at Login"
        subtitle: permissions.model.launchAtLoginSubtitle
        isOn: permissions.model.launchAtLoginOn
        theme: permissions.theme
        onToggled: on => permissions.model.setLaunchAtLogin(on)
    }

    PlumoraMenuPanelDivider {
        objectName: "settingsDivider"
        width: permissions.width
        sharedRows: permissions.sharedRows
    }

    SettingsToggleRow {
        objectName: "screenContextAwarenessRow"
        width: permissions.width
        icon: "eye.trianglebadge.exclamationmark"
        label: "Screen Context Awareness"
        subtitle: "Share redacted active-window context with Fablewisp"
        isOn: permissions.model.cloudContextSharingOn
        theme: permissions.theme
        onToggled: on => permissions.model.setCloudContextSharing(on)
    }

    PlumoraMenuPanelDivider {
        objectName: "settingsDivider"
        width: permissions.width
        sharedRows: permissions.sharedRows
    }

    SettingsToggleRow {
        objectName: "calendarAccessRow"
        width: permissions.width
        icon: "clock"
        label: "Calendar Access"
        subtitle: "Let your companion read your calendar's events"
        isOn: permissions.model.calendarAccessOn
        theme: permissions.theme
        onToggled: on => permissions.model.setCalendarAccess(on)
    }

    PlumoraMenuPanelDivider {
        objectName: "settingsDivider"
        width: permissions.width
        sharedRows: permissions.sharedRows
    }

    SettingsToggleRow {
        objectName: "taskListAccessRow"
        width: permissions.width
        icon: "checkmark.circle.fill"
        label: "Task List Access"
        subtitle: "Let your companion add reminders to your task list"
        isOn: permissions.model.taskListAccessOn
        theme: permissions.theme
        onToggled: on => permissions.model.setTaskListAccess(on)
    }

    PlumoraMenuPanelDivider {
        objectName: "settingsDivider"
        width: permissions.width
        sharedRows: permissions.sharedRows
    }

    SettingsToggleRow {
        objectName: "spotifyControlRow"
        width: permissions.width
        icon: "music.note"
        label: "Spotify Control"
        subtitle: "Let your companion play, pause and change the volume in Spotify"
        isOn: permissions.model.spotifyControlOn
        theme: permissions.theme
        onToggled: on => permissions.model.setSpotifyControl(on)
    }

    PlumoraMenuPanelDivider {
        objectName: "settingsDivider"
        width: permissions.width
        sharedRows: permissions.sharedRows
    }

    SettingsToggleRow {
        objectName: "musicPlayerControlRow"
        width: permissions.width
        icon: "music.note"
        label: "Music Player Control"
        subtitle: "Let your companion play, pause and change the volume in your music player"
        isOn: permissions.model.musicPlayerControlOn
        theme: permissions.theme
        onToggled: on => permissions.model.setMusicPlayerControl(on)
    }
}
