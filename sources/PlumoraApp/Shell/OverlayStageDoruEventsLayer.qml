import QtQuick
import Plumora.Gags
import Plumora.Shell

// The gags' controls on the stage (the call's dismiss button), loaded by its address when it first
// shows.
DoruEventsLayer {
    required property OverlayRoot overlay

    stageState: overlay.parts.stageState
    call: overlay.parts.doruCall
    peek: overlay.parts.doruPeek
}
