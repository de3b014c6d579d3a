import QtQuick
import Plumora.Gags
import Plumora.Shell

// The doomscroll swarm's clones over the desktop, a layer of the stage loaded by its address when
// they first show.
DoomscrollSwarmLayer {
    required property OverlayRoot overlay

    stageState: overlay.parts.stageState
    swarm: overlay.parts.doomscrollSwarm
}
