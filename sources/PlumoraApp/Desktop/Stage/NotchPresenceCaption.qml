import QtQuick
import Plumora.Desktop.Stage
import Plumora.DesignSystem

// The single line the companion says under the notch, in a glass caption that keeps a clear band
// above itself for the notch.
PlumoraGlassThoughtBubbleContainer {
    id: root

    property string text: ""
    property real bubbleWidth: 156
    property GlassTheme glassTheme: null

    width: root.bubbleWidth
    cornerRadius: 18
    alignment: "center"
    tint: PlumoraChrome.accentB
    emphasis: 0.54
    headAnchorX: 0.5 * root.bubbleWidth
    trailPlacement: "topReserved"
    horizontalPadding: 16
    topPadding: 11
    bottomPadding: 11
    theme: root.glassTheme
    enabled: false

    NotchCaptionText {
        objectName: "notchCaptionText"
        text: root.text
    }
}
