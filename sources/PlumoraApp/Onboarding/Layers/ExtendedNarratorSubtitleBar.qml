import QtQuick
import Plumora.DesignSystem
import Plumora.Onboarding

// The line the onboarding narrator speaks, in a glass bubble without a trail. It wraps within
// the width it is offered, shrinks to 86 % before it is cut at two lines, and hugs a short line.
// It takes no clicks; its place, its entrance and its text come from the stage.
PlumoraGlassThoughtBubbleContainer {
    id: bar
    objectName: "narratorSubtitleBar"

    // The narrator's current line, shown as written.
    property string text: ""
    // The widest the bubble may grow.
    property real maximumWidth: 960

    readonly property font lineFont: PlumoraTypography.headline
    readonly property real contentMaximumWidth: Math.max(0, bar.maximumWidth - 2 * bar.horizontalPadding)
    readonly property real fittedPixelSize: ExtendedNarratorSubtitleFit.pixelSize(bar.text, bar.lineFont,
                                                                                  bar.contentMaximumWidth)

    width: Math.min(bar.maximumWidth, line.implicitWidth + 2 * bar.horizontalPadding)
    cornerRadius: 20
    alignment: "center"
    tint: PlumoraChrome.accentA
    emphasis: 0.52
    headAnchorX: 0
    trailPlacement: "none"
    horizontalPadding: 24
    topPadding: 14
    bottomPadding: 14
    enabled: false

    Text {
        id: line
        objectName: "narratorSubtitleText"
        width: Math.min(implicitWidth, bar.contentMaximumWidth)
        text: bar.text
        textFormat: Text.PlainText
        font.family: bar.lineFont.family
        font.weight: bar.lineFont.weight
        font.pixelSize: bar.fittedPixelSize
        font.letterSpacing: 0
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.ceil(bar.fittedPixelSize * 1.3) + 1.5
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
