#pragma once

#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora {

class ActivationBannerLayerModel;
class PlacementModel;

namespace ActivationBannerLayerRow {

// The spring the overlay's fading rows follow while a banner arrives or leaves.
inline constexpr OverlayLayerSpring spring{0.44, 0.86};

// The banner announcing a newly active companion is a child of the overlay root, over every
// other, drawn from `model` (`banner`) while `placement` shows it; it fades under its own spring.
OverlayLayerRegistration registration(QObject* model);
void add(OverlayLayerRegistry& layers, PlacementModel& placement, ActivationBannerLayerModel& banner);

} // namespace ActivationBannerLayerRow

} // namespace plumora
