import QtQuick
import Plumora.Tools
import Plumora.Shell

// The offer to connect a cloud app, a card of the stage loaded by its address when it first shows.
DesktopIntegrationOfferBubble {
    required property OverlayRoot overlay

    stageState: overlay.parts.stageState
    bubble: overlay.parts.integrationOffer
}
