#pragma once

namespace plumora {

class FriendHelpRequests;
class OverlayLayerRegistry;

namespace FriendHelpRequestLayerRow {

// A friend's help request card is a child of the overlay root, there while a request is
// presented and the companion's surfaces may show.
void add(OverlayLayerRegistry& layers, FriendHelpRequests& help);

} // namespace FriendHelpRequestLayerRow

} // namespace plumora
