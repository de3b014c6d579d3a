#include "PlumoraApp/Rewards/Reveal/RewardRevealParts.h"

#include "PlumoraApp/Rewards/Reveal/RewardRevealLayerRow.h"

namespace plumora {

RewardRevealParts::RewardRevealParts(const Needs& needs)
{
    overlay = std::make_unique<RewardRevealOverlayModel>(
        RewardRevealOverlayModel::Parts{.clock = needs.clock, .session = needs.reveal});
    RewardRevealLayerRow::add(needs.overlayLayers, needs.settings, *overlay);
}

RewardRevealParts::~RewardRevealParts() = default;

} // namespace plumora
