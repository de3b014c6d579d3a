import QtQuick
import Plumora.DesignSystem

// The pop of the presence and reminder bubbles: a spring of response 0.46 s and damping
// fraction 0.74.
SpringAnimation {
    readonly property plumoraSpring parameters: PlumoraMotion.spring(0.46, 0.74)
    spring: parameters.spring
    damping: parameters.damping
    mass: parameters.mass
    epsilon: 0.002
}
