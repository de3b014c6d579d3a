import QtQuick
import Plumora.DesignSystem

// The nine-stop spectrum left to right, its opacities multiplied by `multiplier`.
Gradient {
    id: spectrum

    required property GlassTheme glassTheme
    property real multiplier: 1

    orientation: Gradient.Horizontal

    GradientStop { position: 0.00; color: spectrum.glassTheme.spectrumColor(0.00, spectrum.multiplier) }
    GradientStop { position: 0.08; color: spectrum.glassTheme.spectrumColor(0.08, spectrum.multiplier) }
    GradientStop { position: 0.18; color: spectrum.glassTheme.spectrumColor(0.18, spectrum.multiplier) }
    GradientStop { position: 0.34; color: spectrum.glassTheme.spectrumColor(0.34, spectrum.multiplier) }
    GradientStop { position: 0.50; color: spectrum.glassTheme.spectrumColor(0.50, spectrum.multiplier) }
    GradientStop { position: 0.64; color: spectrum.glassTheme.spectrumColor(0.64, spectrum.multiplier) }
    GradientStop { position: 0.78; color: spectrum.glassTheme.spectrumColor(0.78, spectrum.multiplier) }
    GradientStop { position: 0.90; color: spectrum.glassTheme.spectrumColor(0.90, spectrum.multiplier) }
    GradientStop { position: 1.00; color: spectrum.glassTheme.spectrumColor(1.00, spectrum.multiplier) }
}
