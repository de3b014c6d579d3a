import QtQuick
import Plumora.Onboarding
import Plumora.Shell

// The onboarding's falling leaf over the stage, loaded by its address when it first shows.
OnboardingAutumnLeafLayerView {
    required property OverlayRoot overlay

    leaf: overlay.parts.onboardingAutumnLeaf
}
