import QtQuick
import Plumora.Gags
import Plumora.Shell

// The overlay root's job chase slot (the pursuer along the stage floor), loaded by its address while
// the slot is mounted.
DoruJobChaseLayer {
    required property OverlayRoot overlay

    chase: overlay.parts.doruJobChase
    stageState: overlay.parts.stageState
}
