import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Settings

// The companion's own settings: its size on the desktop, whether it keeps to the nook, and, for
// someone signed in, the onboarding tour played again.
Column {
    id: section
    objectName: "settingsConfigurationsSection"

    required property SettingsPageModel model
    required property GlassTheme theme
    required property MenuSharedRowsModel sharedRows

    spacing: 0

    SettingsInlineSliderRow {
        objectName: "companionScaleRow"
        width: section.width
        icon: "arrow.up.left.and.arrow.down.right"
        label: "Companion Scale"
        subtitle: "Resize your desktop companion"
        value: section.model.companionScale
        lower: section.model.scaleLower
        upper: section.model.scaleUpper
        displayValue: section.model.scaleText
        accent: PlumoraChrome.accentA
        theme: section.theme
        onMoved: newValue => section.model.setCompanionScale(newValue)
    }

    PlumoraMenuPanelDivider {
        width: section.width
        sharedRows: section.sharedRows
    }

    SettingsToggleRow {
        objectName: "lockToNookRow"
        width: section.width
        icon: "menubar.dock.rectangle"
        label: "Lock to Nook"
        subtitle: "Keep Fablewisp on the top edge instead of the desktop"
        isOn: section.model.lockedToNook
        isEnabled: section.model.companionFeaturesUnlocked
        theme: section.theme
        onToggled: on => section.model.setLockedToNook(on)
    }

    PlumoraMenuPanelDivider {
        visible: section.model.companionFeaturesUnlocked
        width: section.width
        sharedRows: section.sharedRows
    }

    PlumoraActionTile {
        objectName: "settings.onboarding.restart"
        visible: section.model.companionFeaturesUnlocked
        width: section.width
        icon: "arrow.counterclockwise.circle"
        label: "Redo Onboarding"
        caption: "Replay the active companion tour"
        dark: section.theme.dark
        onActivated: section.model.restartCompanionOnboarding()
    }
}
