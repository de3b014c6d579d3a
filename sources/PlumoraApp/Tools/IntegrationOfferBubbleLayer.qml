import QtQuick
import Plumora.Tools

// The offer to connect a cloud app, a layer of the stage loaded by its address while it shows.
DesktopIntegrationOfferBubble {
    id: layer

    // Handed in by the stage view.
    property IntegrationOfferBubbleModel model: null

    bubble: layer.model
}
