import QtQuick
import Plumora.DesignSystem

// The design system's horizontal slider: a glass capsule holding a thin track, a fill growing from
// the leading end and a round glass thumb. Dragging or clicking anywhere proposes a value, and so
// do the accessibility increase and decrease actions; the caller keeps it (`moved`).
Item {
    id: slider

    property real value: 0
    property real from: 0
    property real to: 1
    // Tint of the accent treatment.
    property color accent: "white"
    property int colorTreatment: PlumoraMenuLiquidGlassSliderState.Accent
    required property GlassTheme glassTheme
    property string accessibilityLabel: ""
    // The spoken value, formatted by the caller.
    property string accessibilityValue: ""
    property bool reduceMotion: PlumoraAccessibility.reduceMotion

    readonly property bool spectrum: colorTreatment === PlumoraMenuLiquidGlassSliderState.Spectrum
    readonly property var look: sliderModel.look
    readonly property color rim: PlumoraMenuSupportMotion.rimColor(glassTheme.depth)
    // Going active or back to rest moves on a quick spring, or a short ease-out under reduced motion.
    readonly property plumoraSpring activeSpring: PlumoraMotion.spring(0.24, 0.82)

    // The user moved the slider; `value` already holds `newValue`.
    signal moved(real newValue)

    function propose(newValue) {
        if (newValue === slider.value)
            return;
        slider.value = newValue;
        slider.moved(newValue);
    }

    implicitWidth: 200
    implicitHeight: 34

    Accessible.role: Accessible.Slider
    Accessible.name: accessibilityLabel
    Accessible.description: accessibilityValue
    Accessible.onIncreaseAction: propose(sliderModel.incremented())
    Accessible.onDecreaseAction: propose(sliderModel.decremented())

    PlumoraMenuLiquidGlassSliderState {
        id: sliderModel
        value: slider.value
        lower: slider.from
        upper: slider.to
        width: slider.width
        depth: slider.glassTheme.depth
        colorTreatment: slider.colorTreatment
        accent: slider.accent
        hovering: input.containsMouse
        dragging: input.pressed
    }

    // Shell: the capsule base over a translucent fill, its highlight gradient and the rim.
    Rectangle {
        objectName: "sliderShell"
        anchors.fill: parent
        radius: height / 2
        color: slider.glassTheme.withOpacity(slider.glassTheme.capsuleBase, slider.look.shellFillOpacity)

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(1, 1, 1, slider.look.shellHighlightOpacity) }
                GradientStop { position: 0.5; color: slider.glassTheme.withOpacity(sliderModel.currentTint, slider.look.shellTintOpacity) }
                GradientStop { position: 1; color: "transparent" }
            }
        }

        Rectangle {
            objectName: "sliderRim"
            anchors.fill: parent
            radius: height / 2
            color: "transparent"
            border.width: 1
            border.color: slider.glassTheme.withOpacity(slider.rim, slider.look.rimStrokeOpacity)
        }
    }

    // Track with its ambient tint, the fill from the leading end, and the inner stroke.
    Rectangle {
        objectName: "sliderTrack"
        x: (slider.width - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        width: sliderModel.travel
        height: 8
        radius: 4
        // The glass tone of the control was pale on pale here, with no blur behind the panel to
        // set it off: the track takes the secondary ink at the same opacity, which reads on the
        // light and the dark ground alike.
        color: slider.glassTheme.withOpacity(slider.glassTheme.secondaryText, slider.look.trackToneOpacity)

        Rectangle {
            anchors.fill: parent
            radius: 4
            opacity: slider.look.trackAmbientLayerOpacity
            gradient: slider.spectrum ? spectrumAmbient : accentAmbient
        }

        Rectangle {
            objectName: "sliderFill"
            visible: sliderModel.fillWidth > 0
            width: sliderModel.fillWidth
            height: 8
            radius: 4
            gradient: slider.spectrum ? spectrumFill : accentFill
        }

        Rectangle {
            anchors.fill: parent
            radius: 4
            color: "transparent"
            border.width: 0.8
            border.color: Qt.rgba(1, 1, 1, slider.look.trackStrokeOpacity)
        }
    }

    // The thumb: the capsule base with a white-to-tint gradient and a white rim.
    Rectangle {
        objectName: "sliderThumb"
        x: sliderModel.thumbCenterX - width / 2
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        radius: 13
        // Two followers of the look's scale, one per motion; the thumb shows the one in force.
        property real springScale: slider.look.thumbScale
        property real easedScale: slider.look.thumbScale
        scale: slider.reduceMotion ? easedScale : springScale
        color: slider.glassTheme.withOpacity(slider.glassTheme.capsuleBase, 0.96)

        Behavior on springScale {
            SpringAnimation {
                spring: slider.activeSpring.spring
                damping: slider.activeSpring.damping
                mass: slider.activeSpring.mass
            }
        }
        Behavior on easedScale {
            NumberAnimation { duration: PlumoraMotion.reducedMotionDuration; easing.type: Easing.OutQuad }
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.72)
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.94) }
                GradientStop { position: 0.5; color: slider.glassTheme.withOpacity(sliderModel.currentTint, slider.look.thumbTintOpacity) }
                GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.06) }
            }
        }
    }

    Gradient {
        id: accentFill
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: slider.glassTheme.withOpacity(slider.accent, 0.92) }
        GradientStop { position: 0.5; color: slider.glassTheme.withOpacity(slider.accent, 0.68) }
        GradientStop { position: 1; color: slider.glassTheme.withOpacity(slider.accent, 0.44) }
    }

    Gradient {
        id: accentAmbient
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: slider.glassTheme.withOpacity(slider.accent, 0.08) }
        GradientStop { position: 0.5; color: slider.glassTheme.withOpacity(slider.accent, 0.14) }
        GradientStop { position: 1; color: slider.glassTheme.withOpacity(slider.accent, 0.06) }
    }

    SpectrumGradient {
        id: spectrumFill
        glassTheme: slider.glassTheme
        multiplier: slider.look.fillMultiplier
    }

    SpectrumGradient {
        id: spectrumAmbient
        glassTheme: slider.glassTheme
        multiplier: slider.look.trackAmbientMultiplier
    }

    MouseArea {
        id: input
        objectName: "sliderInput"
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        onPressed: mouse => slider.propose(sliderModel.valueAt(mouse.x))
        onPositionChanged: mouse => {
            if (pressed)
                slider.propose(sliderModel.valueAt(mouse.x));
        }
        onReleased: mouse => slider.propose(sliderModel.valueAt(mouse.x))
    }
}
