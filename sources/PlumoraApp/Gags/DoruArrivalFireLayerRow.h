#pragma once

namespace plumora {

class DoruArrivalSession;
class OverlayLayerRegistry;

namespace DoruArrivalFireLayerRow {

// The arrival's fire is a child of the overlay root over the whole desktop, there while the
// fanfare performs on a shown overlay.
void add(OverlayLayerRegistry& layers, DoruArrivalSession& arrival);

} // namespace DoruArrivalFireLayerRow

} // namespace plumora
