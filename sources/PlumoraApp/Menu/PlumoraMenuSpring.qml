import QtQuick
import Plumora.DesignSystem

// A spring given as response and damping fraction. Under reduced motion a critically damped
// 0.12 s spring stands in for the short ease-out (a Behavior's animation cannot be swapped).
SpringAnimation {
    property real response: 0.35
    property real dampingFraction: 0.8
    property bool reduceMotion: false

    readonly property plumoraSpring parameters: reduceMotion ? PlumoraMotion.spring(PlumoraMotion.reducedMotionDuration / 1000, 1)
                                                   : PlumoraMotion.spring(response, dampingFraction)
    // PlumoraMotion already gives stiffness and damping per 16 ms step, as Qt integrates them.
    spring: parameters.spring
    damping: parameters.damping
    mass: parameters.mass
    epsilon: 0.002
}
