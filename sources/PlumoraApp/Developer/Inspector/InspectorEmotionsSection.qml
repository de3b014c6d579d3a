import QtQuick
import Plumora.DesignSystem
import Plumora.Developer.Inspector

// The emotion card: one chip per mood; the one in force clears back to neutral.
Column {
    id: section

    required property CompanionInspectorModel model
    required property GlassTheme theme
    readonly property color secondaryTitle: theme.withOpacity(theme.secondaryText, 0.88)

    spacing: 6

    FlowLayout {
        width: parent.width
        spacing: 4

        // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

        // qmllint disable unqualified

        Repeater {
            model: section.model.moods

            InspectorChip {
                id: emotionChip
                required property string modelData
                objectName: "inspectorEmotion-" + emotionChip.modelData
                readonly property color accent: emotionChip.modelData === "neutral"
                                                ? section.theme.secondaryText
                                                : section.model.moodAccent(emotionChip.modelData)
                title: emotionChip.modelData.charAt(0).toUpperCase() + emotionChip.modelData.slice(1)
                tint: emotionChip.accent
                leadingDotTint: emotionChip.accent
                isActive: section.model.activeMood === emotionChip.modelData
                theme: section.theme
                onActivated: section.model.chooseEmotion(emotionChip.modelData, emotionChip.isActive)
            }
        }
    }
}
