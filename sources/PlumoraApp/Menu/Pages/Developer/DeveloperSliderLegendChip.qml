import QtQuick
import Plumora.DesignSystem

// One legend chip under a developer slider: lit in the section's accent when it names the
// current value. A long label shrinks to 82% of its size, then truncates on its one line.
Rectangle {
    id: chip

    required property string label
    required property bool isActive
    required property color accent
    required property GlassTheme theme

    implicitWidth: caption.implicitWidth + 12
    implicitHeight: caption.implicitHeight + 12
    radius: 10
    color: chip.isActive ? Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, 0.14) : Qt.rgba(1, 1, 1, 0.05)
    border.width: 1
    border.color: chip.isActive ? Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, 0.24)
                                : Qt.rgba(1, 1, 1, 0.08)

    Text {
        id: caption
        objectName: "legendChipText"
        anchors.fill: parent
        anchors.margins: 6
        textFormat: Text.PlainText
        text: chip.label
        font: PlumoraTypography.micro
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.max(1, Math.floor(PlumoraTypography.micro.pixelSize * 0.82))
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: chip.isActive ? chip.theme.primaryText : chip.theme.secondaryText
    }
}
