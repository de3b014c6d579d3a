#pragma once

namespace plumora {

class IntegrationOfferBubbleModel;
class OverlayLayerRegistry;

namespace IntegrationOfferLayerRow {

// The offer to connect an app is a card over the head, a layer of the stage while the stage shows
// it: while it has something to show and the head bubble is quiet, after the note of the day's
// card and before the reminders' bubbles.
void add(OverlayLayerRegistry& layers, IntegrationOfferBubbleModel& offer);

} // namespace IntegrationOfferLayerRow

} // namespace plumora
