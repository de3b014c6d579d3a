import QtQuick
import Plumora.DesignSystem
import Plumora.Developer.Inspector

// The pack info card: the manifest's and the loaded skeleton's facts, one row each.
Column {
    id: section

    required property CompanionInspectorModel model
    required property GlassTheme theme
    readonly property color secondaryTitle: theme.withOpacity(theme.secondaryText, 0.88)

    spacing: 6

    // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

    // qmllint disable unqualified

    Repeater {
        model: section.model.packInfo

        Item {
            id: infoRow
            required property inspectorInfoRow modelData
            objectName: "inspectorInfo-" + infoRow.modelData.label
            width: infoRow.parent ? infoRow.parent.width : 0
            implicitHeight: Math.max(infoLabel.implicitHeight, infoValue.implicitHeight) + 4

            Text {
                id: infoLabel
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: infoRow.modelData.label
                font: PlumoraTypography.eyebrow
                color: section.theme.secondaryText
            }
            Text {
                id: infoValue
                anchors.left: infoLabel.right
                anchors.leftMargin: 4
                anchors.right: infoRow.right
                anchors.verticalCenter: infoRow.verticalCenter
                horizontalAlignment: Text.AlignRight
                textFormat: Text.PlainText
                text: infoRow.modelData.value
                font: PlumoraTypography.micro
                color: section.theme.primaryText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
