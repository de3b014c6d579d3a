import QtQuick
import Plumora.DesignSystem

// The hovered radial button's title, placed by the radial layer beside that button.
Item {
    id: root

    required property string title

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 8

    PlumoraTooltipSurface {
        anchors.fill: parent
        cornerRadius: 8
        fillOpacity: 0.3
        borderOpacity: 0.34
    }

    Text {
        id: label
        objectName: "radialHoverLabelText"
        anchors.centerIn: parent
        text: root.title
        textFormat: Text.PlainText
        maximumLineCount: 1
        color: PlumoraChrome.glassInkSecondary(false)
        font.family: PlumoraTypography.meta.family
        font.pixelSize: PlumoraTypography.meta.pixelSize
        font.weight: PlumoraTypography.meta.weight
    }
}
