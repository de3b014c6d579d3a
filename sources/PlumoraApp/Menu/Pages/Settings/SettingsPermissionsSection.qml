import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Settings

// What decides how the companion may act on this desktop: how loud it speaks, the desktop's
// permissions with the button that fixes a missing one, opening at login and sharing screen
// context with cloud replies.
Column {
    id: section
    objectName: "settingsPermissionsSection"

    required property SettingsVoiceSectionsModel model
    required property GlassTheme theme
    required property MenuSharedRowsModel sharedRows

    spacing: 0

    SettingsInlineSliderRow {
        objectName: "soundRow"
        width: section.width
        icon: "speaker.wave.2"
        label: "Sound"
        subtitle: section.model.soundSubtitle
        value: section.model.soundValue
        lower: 0
        upper: 100
        displayValue: section.model.soundReadout
        accent: section.model.soundAccent
        theme: section.theme
        onMoved: newValue => section.model.setSound(newValue)
    }

    PlumoraMenuPanelDivider {
        objectName: "settingsDivider"
        width: section.width
        sharedRows: section.sharedRows
    }

    Repeater {
        model: section.model.permissionRows

        Column {
            id: permissionEntry
            required property settingsPermissionRow modelData
            required property int index
            width: section.width

            SettingsPermissionStatusRow {
                objectName: "permissionRow-" + permissionEntry.modelData.permission
                width: section.width
                symbol: permissionEntry.modelData.symbol
                title: permissionEntry.modelData.title
                subtitle: permissionEntry.modelData.subtitle
                actionTitle: permissionEntry.modelData.actionTitle
                theme: section.theme
                onFixRequested: section.model.requestPermissionFix(permissionEntry.modelData.permission)
            }
            // Between the rows, none after the last.
            PlumoraMenuPanelDivider {
                objectName: "settingsDivider"
                visible: permissionEntry.index < section.model.permissionRows.length - 1
                width: section.width
                sharedRows: section.sharedRows
            }
        }
    }

    PlumoraMenuPanelDivider {
        objectName: "settingsDivider"
        width: section.width
        sharedRows: section.sharedRows
    }

    SettingsToggleRow {
        objectName: "launchAtLoginRow"
        width: section.width
        icon: "arrow.right.to.line"
        label: "Launch at Login"
        subtitle: section.model.launchAtLoginSubtitle
        isOn: section.model.launchAtLoginOn
        theme: section.theme
        onToggled: on => section.model.setLaunchAtLogin(on)
    }

    PlumoraMenuPanelDivider {
        objectName: "settingsDivider"
        width: section.width
        sharedRows: section.sharedRows
    }

    SettingsToggleRow {
        objectName: "screenContextAwarenessRow"
        width: section.width
        icon: "eye.trianglebadge.exclamationmark"
        label: "Screen Context Awareness"
        subtitle: "Share redacted active-window context with Fablewisp"
        isOn: section.model.cloudContextSharingOn
        theme: section.theme
        onToggled: on => section.model.setCloudContextSharing(on)
    }
}
