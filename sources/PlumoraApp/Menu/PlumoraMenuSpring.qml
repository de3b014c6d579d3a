import QtQuick
import Plumora.Menu
import Plumora.DesignSystem

// A spring given as response and damping fraction. Under reduced motion a critically damped
// 0.12 s spring stands in for the short ease-out (a Behavior's animation cannot be swapped).
SpringAnimation {
    property real response: 0.35
    property real dampingFraction: 0.8
    property bool reduceMotion: false

    readonly property var parameters: reduceMotion ? PlumoraMotion.spring(PlumoraMotion.reducedMotionDuration / 1000, 1)
                                                   : PlumoraMotion.spring(response, dampingFraction)
    // Qt steps a spring every 16 ms and adds each step's acceleration to the velocity without
    // scaling it by the step, so stiffness and damping per second are given per step.
    readonly property real stepSeconds: 0.016

    spring: parameters.spring * stepSeconds
    damping: parameters.damping * stepSeconds
    mass: parameters.mass
    epsilon: 0.002
}
