import QtQuick
import Plumora.Onboarding
import Plumora.Shell

// The onboarding's sky over the stage while a companion arrives, loaded by its address when it
// first shows.
OnboardingCloudCastLayerView {
    required property OverlayRoot overlay

    sky: overlay.parts.onboardingCloudCast
}
