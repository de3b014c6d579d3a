import QtQuick
import Plumora.Desktop.Selector
import Plumora.Shell

// The overlay root's companion selector slot, loaded by its address while the slot is mounted.
CompanionSelectorOverlayView {
    required property OverlayRoot overlay

    selector: overlay.parts.companionSelector
    // The keyboard reaches the island while the overlay window holds the focus.
    focus: true
}
