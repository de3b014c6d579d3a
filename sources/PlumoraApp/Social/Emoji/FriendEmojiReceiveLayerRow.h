#pragma once

namespace plumora {

class FriendEmojiReceive;
class FriendEmojiReceiveOverlayModel;
class OverlayLayerRegistry;

namespace FriendEmojiReceiveLayerRow {

// A friend's arriving emoji is a child of the overlay root, drawn from `overlay`, there while
// `receive` presents a delivery and the companion's surfaces may show.
void add(OverlayLayerRegistry& layers, const FriendEmojiReceive& receive,
         FriendEmojiReceiveOverlayModel& overlay);

} // namespace FriendEmojiReceiveLayerRow

} // namespace plumora
