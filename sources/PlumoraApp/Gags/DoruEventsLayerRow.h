#pragma once

namespace plumora {

class DoruEventsLayerModel;
class OverlayLayerRegistry;

namespace DoruEventsLayerRow {

// The gags' controls (the call's dismiss button, the giant peek) are a layer of the stage that
// stays mounted: its view loads at the first call or peek and is kept, so that its button fades out
// as well as in.
void add(OverlayLayerRegistry& layers, DoruEventsLayerModel& events);

} // namespace DoruEventsLayerRow

} // namespace plumora
