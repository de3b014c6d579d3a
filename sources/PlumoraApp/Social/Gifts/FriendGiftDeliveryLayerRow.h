#pragma once

namespace plumora {

class FriendGiftDeliveryOverlayModel;
class OverlayLayerRegistry;

namespace FriendGiftDeliveryLayerRow {

// A friend's gift on its way is a child of the overlay root, there while a delivery (or the
// developer's preview) is presented and the companion's surfaces may show.
void add(OverlayLayerRegistry& layers, FriendGiftDeliveryOverlayModel& overlay);

} // namespace FriendGiftDeliveryLayerRow

} // namespace plumora
