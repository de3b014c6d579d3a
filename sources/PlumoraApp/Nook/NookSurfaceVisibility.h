#pragma once

#include "PlumoraCore/Models/CompanionPlacement.h"
#include "PlumoraCore/Models/CompanionPlacementTransition.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <optional>

namespace plumora {

// Whether the active companion's nook is drawn: the nook feature is not off and the companion
// sits in the notch or is moving into it.
bool shouldRenderActiveNookSurface(PlumoraFeatureAvailability nooks, CompanionPlacement activePlacement,
                                   std::optional<CompanionPlacementTransitionDirection> placementTransition);

} // namespace plumora
