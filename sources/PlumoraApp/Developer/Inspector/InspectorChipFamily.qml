import QtQuick
import Plumora.DesignSystem
import Plumora.Developer.Inspector

// A titled flow of animation chips; nothing at all for an empty group. A chip lights up while
// the figure plays its animation and plays it, looping or once as the Loop toggle says.
Column {
    id: family

    required property inspectorChipGroup group
    required property CompanionInspectorModel model
    required property GlassTheme theme
    property color titleColor: theme.withOpacity(theme.secondaryText, 0.88)
    // An overlay row: its base name as it stands, shown even without chips.
    property bool isOverlayRow: false

    visible: isOverlayRow || group.chips.length > 0
    spacing: 3

    Item {
        width: 1
        height: 4
    }
    Text {
        textFormat: Text.PlainText
        text: family.isOverlayRow ? family.group.title : family.group.title.toUpperCase()
        font.family: PlumoraTypography.eyebrow.family
        font.pixelSize: PlumoraTypography.eyebrow.pixelSize
        font.weight: PlumoraTypography.eyebrow.weight
        font.letterSpacing: 0.6
        color: family.titleColor
    }
    FlowLayout {
        width: family.width
        spacing: 4

        // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

        // qmllint disable unqualified

        Repeater {
            model: family.group.chips

            InspectorChip {
                id: chip
                required property inspectorChipEntry modelData
                objectName: "inspectorChip-" + chip.modelData.key
                title: chip.modelData.label
                tint: PlumoraChrome.accentA
                isActive: family.model.playingAnimation.length > 0
                          && family.model.playingAnimation === chip.modelData.animation
                theme: family.theme
                onActivated: family.model.playAnimation(chip.modelData.animation)
            }
        }
    }
}
