import QtQuick
import Plumora.Onboarding
import Plumora.Shell

// The onboarding narrator's line under the top edge, a layer of the stage loaded by its address when
// it first shows.
ExtendedNarratorSubtitleLayer {
    required property OverlayRoot overlay

    stageState: overlay.parts.stageState
}
