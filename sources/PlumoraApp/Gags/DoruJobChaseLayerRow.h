#pragma once

namespace plumora {

class DoruJobChaseSession;
class OverlayLayerRegistry;

namespace DoruJobChaseLayerRow {

// The chase's pursuer is a child of the overlay root, there exactly while it slides along the
// stage floor of a shown desktop overlay.
void add(OverlayLayerRegistry& layers, DoruJobChaseSession& chase);

} // namespace DoruJobChaseLayerRow

} // namespace plumora
