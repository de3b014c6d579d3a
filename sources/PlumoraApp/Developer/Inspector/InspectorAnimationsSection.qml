import QtQuick
import Plumora.DesignSystem
import Plumora.Developer.Inspector

// The animation card: the Loop and power-saving switches over the movement families.
Column {
    id: section

    required property CompanionInspectorModel model
    required property GlassTheme theme
    readonly property color secondaryTitle: theme.withOpacity(theme.secondaryText, 0.88)

    spacing: 6

    Text {
        visible: !section.model.hasAnimationManifest
        textFormat: Text.PlainText
        text: "No animation manifest"
        font: PlumoraTypography.micro
        color: section.theme.secondaryText
    }
    InspectorToggleRow {
        objectName: "inspectorLoopToggle"
        visible: section.model.hasAnimationManifest
        width: parent.width
        title: "Loop"
        isOn: section.model.animationLoops
        accent: PlumoraChrome.accentA
        theme: section.theme
        onToggled: on => section.model.animationLoops = on
    }
    InspectorToggleRow {
        objectName: "inspectorPowerSavingToggle"
        visible: section.model.hasAnimationManifest
        width: parent.width
        title: "Power-Saving Mode"
        isOn: section.model.powerSaving
        accent: PlumoraChrome.warmTint
        theme: section.theme
        onToggled: on => section.model.powerSaving = on
    }
    // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.
    // qmllint disable unqualified
    Repeater {
        model: section.model.animationFamilies

        InspectorChipFamily {
            id: familyRow1
            required property inspectorChipGroup modelData
            width: section.width
            group: familyRow1.modelData
            model: section.model
            theme: section.theme
        }
    }
}
