import QtQuick
import Plumora.Desktop.Selector

// The companion selector island as a child of the overlay root, loaded by its address while it
// is mounted.
CompanionSelectorOverlayView {
    id: layer
    required property CompanionSelectorOverlayModel model

    selector: layer.model
    // The keyboard reaches the island while the overlay window holds the focus.
    focus: true
}
