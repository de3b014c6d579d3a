#pragma once

#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora {

class CompanionSelectorOverlayModel;

namespace CompanionSelectorLayerRow {

// The spring the overlay's fading rows follow while the island opens or closes.
inline constexpr OverlayLayerSpring spring{0.42, 0.86};

// The companion selector island is a child of the overlay root, drawn from `selector` while it
// is shown; it takes the keys and stands in the notch's place.
void add(OverlayLayerRegistry& layers, CompanionSelectorOverlayModel& selector);

} // namespace CompanionSelectorLayerRow

} // namespace plumora
