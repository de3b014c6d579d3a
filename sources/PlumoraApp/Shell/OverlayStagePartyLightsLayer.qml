import QtQuick
import Plumora.Gags
import Plumora.Shell

// The party lights over the dancing companion, a layer of the stage loaded by its address when
// they first show.
BrainrotPartyLightsLayer {
    required property OverlayRoot overlay

    stageState: overlay.parts.stageState
    music: overlay.parts.brainrotMusic
}
