import QtQuick
import Plumora.Social.Gifts
import Plumora.Shell

// The overlay root's developer courier tuning slot, loaded by its address while the slot is mounted.
DevCourierTuningOverlayView {
    required property OverlayRoot overlay

    tuning: overlay.parts.devCourierTuning
}
