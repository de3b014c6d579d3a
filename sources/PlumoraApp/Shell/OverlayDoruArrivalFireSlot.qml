import QtQuick
import Plumora.Gags
import Plumora.Shell

// The overlay root's arrival fire slot (over the whole desktop), loaded by its address while the slot
// is mounted.
DoruArrivalFireLayer {
    required property OverlayRoot overlay

    arrival: overlay.parts.doruArrival
}
