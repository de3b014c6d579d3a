import QtQuick
import Plumora.Gags
import Plumora.Shell

// The window vacuum's flight into the figure's mouth, a layer of the stage loaded by its address
// when it first shows.
WindowVacuumLayer {
    required property OverlayRoot overlay

    stageState: overlay.parts.stageState
    vacuum: overlay.parts.windowVacuum
}
