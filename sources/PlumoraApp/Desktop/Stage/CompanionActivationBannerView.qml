pragma ComponentBehavior: Bound

import QtQuick
import Plumora.Desktop.Stage
import Plumora.DesignSystem

// The title announcing a newly active companion, across the overlay: set letter by letter, each
// letter fading in a little after the one before and swinging once, the whole line rising into
// place and, at the end, blurring and drifting away. Every frame is a function of the render
// time since the banner appeared.
Item {
    id: root

    property string message: ""
    // "notch" or "desktop": where the companion lives now; picks the accent.
    property string placement: "desktop"
    property real availableWidth: width
    // Render time in seconds, and the render time at which the banner appeared (taken from the
    // first when not given).
    property real renderSeconds: 0
    property real animationStartedAt: -1

    readonly property real elapsed: root.animationStartedAt < 0 ? 0 : root.renderSeconds - root.animationStartedAt
    readonly property var metrics: ActivationBannerLook.metrics(root.message, root.availableWidth)
    readonly property var lineLook: ActivationBannerLook.line(root.elapsed)
    readonly property color accent: ActivationBannerLook.accent(root.placement)
    // Still changing: the line is invisible for good once the exit has run.
    readonly property bool animating: root.elapsed < 4

    enabled: false

    Component.onCompleted: {
        if (root.animationStartedAt < 0)
            root.animationStartedAt = root.renderSeconds;
    }

    StageEffect {
        id: lineEffect
        objectName: "activationBannerLine"
        width: root.metrics.bannerWidth
        height: glyphRow.height
        anchors.centerIn: parent
        blurRadius: root.lineLook.blurRadius
        opacity: root.lineLook.opacity
        transform: [
            Scale {
                origin.x: lineEffect.width / 2
                origin.y: lineEffect.height / 2
                xScale: root.lineLook.scale
                yScale: root.lineLook.scale
            },
            Translate { y: root.lineLook.yOffset }
        ]

        Row {
            id: glyphRow
            x: (lineEffect.width - width) / 2
            spacing: root.metrics.glyphSpacing

            Repeater {
                model: ActivationBannerLook.glyphs(root.message)

                Item {
                    id: glyph

                    required property string modelData
                    required property int index
                    readonly property real size: root.metrics.fontSize
                    readonly property bool space: ActivationBannerLook.isWhitespace(glyph.modelData)
                    readonly property var look: ActivationBannerLook.glyph(glyph.index, glyph.size, root.elapsed)

                    objectName: "activationBannerGlyph"
                    width: glyph.space ? 0.28 * glyph.size : letter.implicitWidth
                    height: glyph.space ? 1.05 * glyph.size : letter.implicitHeight
                    opacity: glyph.space ? 0 : glyph.look.opacity
                    transform: [
                        Scale {
                            origin.x: glyph.width / 2
                            origin.y: glyph.height / 2
                            xScale: glyph.look.scale
                            yScale: glyph.look.scale
                        },
                        Translate { x: glyph.look.xOffset; y: glyph.look.yOffset }
                    ]

                    StageEffect {
                        anchors.fill: parent
                        visible: !glyph.space
                        glowRadius: 0.1 * glyph.size
                        glowColor: Qt.rgba(1, 1, 1, 0.12 + 0.08 * glyph.look.lift)

                        // The soft halo behind the letter.
                        StageEffect {
                            anchors.fill: parent
                            blurRadius: 0.06 * glyph.size
                            Text {
                                text: glyph.modelData
                                textFormat: Text.PlainText
                                font: PlumoraTypography.rounded(glyph.size, Font.Light)
                                color: Qt.rgba(1, 1, 1, 0.16 + 0.08 * glyph.look.lift)
                            }
                        }
                        Text {
                            id: letter
                            objectName: "activationBannerLetter"
                            text: glyph.modelData
                            textFormat: Text.PlainText
                            font: PlumoraTypography.rounded(glyph.size, Font.Light)
                            color: Qt.rgba(1, 1, 1, 0.92 * glyph.look.glow)
                        }
                        // The accent running through the letter.
                        Text {
                            text: glyph.modelData
                            textFormat: Text.PlainText
                            font: PlumoraTypography.rounded(glyph.size, Font.Light)
                            color: root.accent
                            opacity: 0.28 + 0.12 * glyph.look.lift
                        }
                    }
                }
            }
        }
    }
}
