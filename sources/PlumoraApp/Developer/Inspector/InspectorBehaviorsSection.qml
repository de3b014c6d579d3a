import QtQuick
import Plumora.DesignSystem
import Plumora.Developer.Inspector

// The behaviour card: the behaviour lists, the mouth shapes and the skeleton's unmapped clips.
Column {
    id: section

    required property CompanionInspectorModel model
    required property GlassTheme theme
    readonly property color secondaryTitle: theme.withOpacity(theme.secondaryText, 0.88)

    spacing: 6

    Text {
        visible: !section.model.hasPack
        textFormat: Text.PlainText
        text: "No pack selected"
        font: PlumoraTypography.micro
        color: section.theme.secondaryText
    }
    // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.
    // qmllint disable unqualified
    Repeater {
        model: section.model.behaviorFamilies

        InspectorChipFamily {
            id: familyRow2
            required property inspectorChipGroup modelData
            width: section.width
            group: familyRow2.modelData
            model: section.model
            theme: section.theme
        }
    }
    InspectorHeading {
        visible: section.model.hasMouth
        title: "MOUTH SHAPES"
        color: section.secondaryTitle
    }
    FlowLayout {
        visible: section.model.hasMouth
        width: parent.width
        spacing: 4

        Repeater {
            model: section.model.mouthShapes

            Item {
                id: shapeItem
                required property inspectorMouthShape modelData
                implicitWidth: shapeItem.modelData.animation.length > 0 ? shapeChip.implicitWidth
                                                                        : shapeText.implicitWidth + 16
                implicitHeight: shapeItem.modelData.animation.length > 0 ? shapeChip.implicitHeight
                                                                         : shapeText.implicitHeight + 10

                InspectorChip {
                    id: shapeChip
                    visible: shapeItem.modelData.animation.length > 0
                    title: shapeItem.modelData.shape
                    tint: PlumoraChrome.accentA
                    isActive: section.model.playingAnimation.length > 0
                              && section.model.playingAnimation === shapeItem.modelData.animation
                    theme: section.theme
                    onActivated: section.model.playAnimation(shapeItem.modelData.animation)
                }
                Text {
                    id: shapeText
                    visible: shapeItem.modelData.animation.length === 0
                    x: 8
                    y: 5
                    textFormat: Text.PlainText
                    text: shapeItem.modelData.shape
                    font: PlumoraTypography.micro
                    color: section.theme.withOpacity(section.theme.secondaryText, 0.5)
                }
            }
        }
    }
    InspectorHeading {
        objectName: "inspectorUnmappedHeading"
        visible: section.model.unmapped.length > 0
        title: "UNMAPPED SKELETON (" + section.model.unmapped.length + ")"
        color: Qt.rgba(PlumoraChrome.warmTint.r, PlumoraChrome.warmTint.g, PlumoraChrome.warmTint.b, 0.88)
    }
    FlowLayout {
        visible: section.model.unmapped.length > 0
        width: parent.width
        spacing: 4

        Repeater {
            model: section.model.unmapped

            InspectorChip {
                id: unmappedChip
                required property inspectorChipEntry modelData
                title: unmappedChip.modelData.label
                tint: PlumoraChrome.accentA
                isActive: section.model.playingAnimation.length > 0
                          && section.model.playingAnimation === unmappedChip.modelData.animation
                theme: section.theme
                onActivated: section.model.playAnimation(unmappedChip.modelData.animation)
            }
        }
    }
}
