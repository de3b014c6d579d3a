#pragma once

namespace plumora {

class BrainrotMusicSession;
class OverlayLayerRegistry;

namespace BrainrotPartyLightsLayerRow {

// The party lights are a layer of the stage, mounted while the companion dances to the song.
void add(OverlayLayerRegistry& layers, BrainrotMusicSession& music);

} // namespace BrainrotPartyLightsLayerRow

} // namespace plumora
