#include "PlumoraApp/Nook/NookSurfaceVisibility.h"

namespace plumora {

bool shouldRenderActiveNookSurface(PlumoraFeatureAvailability nooks, CompanionPlacement activePlacement,
                                   std::optional<CompanionPlacementTransitionDirection> placementTransition)
{
    if (nooks == PlumoraFeatureAvailability::off)
        return false;
    if (activePlacement == CompanionPlacement::notch)
        return true;
    return placementTransition == CompanionPlacementTransitionDirection::toNotch;
}

} // namespace plumora
