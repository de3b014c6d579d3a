import QtQuick
import Plumora.Onboarding
import Plumora.Shell

// The button that skips the narration, a layer of the stage loaded by its address when it first
// shows.
ExtendedNarratorSkipLayer {
    required property OverlayRoot overlay

    stageState: overlay.parts.stageState
}
