import QtQuick
import Plumora.DesignSystem
import Plumora.Developer.Inspector

// The reaction card: one chip per reaction of the catalog, in its order.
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
            model: section.model.reactions

            InspectorChip {
                id: reactionChip
                required property string modelData
                objectName: "inspectorReaction-" + reactionChip.modelData
                title: reactionChip.modelData.charAt(0).toUpperCase() + reactionChip.modelData.slice(1)
                tint: PlumoraChrome.warmTint
                theme: section.theme
                onActivated: section.model.triggerReaction(reactionChip.modelData)
            }
        }
    }
}
