import QtQuick
import Plumora.DesignSystem

// The hovered radial button's title, placed by the radial layer beside that button.
Item {
    id: root

    required property string title

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 8

    // Near-opaque: with no blur behind it on this desktop, a light wash over the wallpaper left
    // the grey title on whatever grey lies beneath.
    PlumoraTooltipSurface {
        anchors.fill: parent
        cornerRadius: 8
        fillOpacity: 0.94
        borderOpacity: 0.34
    }

    Text {
        id: label
        objectName: "radialHoverLabelText"
        anchors.centerIn: parent
        text: root.title
        textFormat: Text.PlainText
        maximumLineCount: 1
        color: PlumoraChrome.glassInkPrimary(false)
        font.family: PlumoraTypography.meta.family
        font.pixelSize: PlumoraTypography.meta.pixelSize
        font.weight: PlumoraTypography.meta.weight
    }
}
