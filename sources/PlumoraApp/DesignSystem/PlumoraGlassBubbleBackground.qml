import QtQuick
import Plumora.DesignSystem

// A brand-blue glass bubble. Tint, emphasis and theme are accepted but do not change the drawing.
Item {
    id: bubble

    property real cornerRadius: 16
    property color tint: PlumoraChrome.brandBlue
    property real emphasis: 0
    property GlassTheme theme: null

    Rectangle {
        objectName: "bubbleFill"
        anchors.fill: parent
        radius: bubble.cornerRadius
        color: Qt.rgba(PlumoraChrome.brandBlue.r, PlumoraChrome.brandBlue.g, PlumoraChrome.brandBlue.b, 0.82)
    }

    // The inner border fades from the top edge to the bottom.
    PlumoraGradientBorder {
        objectName: "bubbleBorder"
        anchors.fill: parent
        radius: bubble.cornerRadius
        lineWidth: 1
        topColor: Qt.rgba(1, 1, 1, 0.55)
        bottomColor: Qt.rgba(1, 1, 1, 0.16)
    }
}
