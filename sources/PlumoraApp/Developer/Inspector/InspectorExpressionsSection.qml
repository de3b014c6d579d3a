import QtQuick
import Plumora.DesignSystem
import Plumora.Developer.Inspector

// The expression card: Happy, Sad and Angry, played once, then the overlays' tracks.
Column {
    id: section

    required property CompanionInspectorModel model
    required property GlassTheme theme
    readonly property color secondaryTitle: theme.withOpacity(theme.secondaryText, 0.88)

    spacing: 6

    Text {
        visible: !section.model.hasExpressions
        textFormat: Text.PlainText
        text: "No expression manifest"
        font: PlumoraTypography.micro
        color: section.theme.secondaryText
    }
    FlowLayout {
        visible: section.model.hasExpressions
        width: parent.width
        spacing: 4

        // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

        // qmllint disable unqualified

        Repeater {
            model: section.model.expressions

            InspectorChip {
                id: expressionChip
                required property inspectorChipEntry modelData
                required property int index
                objectName: "inspectorExpression-" + expressionChip.modelData.key
                readonly property color accent: expressionChip.index === 0 ? PlumoraChrome.warmTint
                                                : expressionChip.index === 1 ? PlumoraChrome.accentB
                                                                             : PlumoraChrome.destructiveTint
                title: expressionChip.modelData.label
                tint: expressionChip.accent
                leadingDotTint: expressionChip.accent
                isActive: section.model.playingAnimation.length > 0
                          && section.model.playingAnimation === expressionChip.modelData.animation
                theme: section.theme
                onActivated: section.model.playExpression(expressionChip.modelData.animation)
            }
        }
    }
    InspectorHeading {
        visible: section.model.overlays.length > 0
        title: "OVERLAYS"
        color: section.secondaryTitle
    }
    Repeater {
        model: section.model.overlays

        InspectorChipFamily {
            id: familyRow3
            required property inspectorChipGroup modelData
            width: section.width
            group: familyRow3.modelData
            model: section.model
            theme: section.theme
            titleColor: section.theme.primaryText
            isOverlayRow: true
        }
    }
}
