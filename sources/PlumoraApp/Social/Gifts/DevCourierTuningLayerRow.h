#pragma once

namespace plumora {

class FriendGiftCourierTuning;
class OverlayLayerRegistry;

namespace DevCourierTuningLayerRow {

// The developer's parked courier is a child of the overlay root, there while the developer holds
// it and the companion's surfaces may show.
void add(OverlayLayerRegistry& layers, FriendGiftCourierTuning& tuning);

} // namespace DevCourierTuningLayerRow

} // namespace plumora
