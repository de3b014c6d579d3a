#pragma once

namespace plumora {

class OverlayLayerRegistry;
class VoiceStageLayers;

namespace VoiceStageLayerRows {

// The voice trumpet and the voice pill are layers of the stage, drawn from `voice` and there
// while it shows them.
void add(OverlayLayerRegistry& layers, VoiceStageLayers& voice);

} // namespace VoiceStageLayerRows

} // namespace plumora
