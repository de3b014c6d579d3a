#pragma once

namespace plumora {

class AppSettingsModel;
class OverlayLayerRegistry;
class RewardRevealOverlayModel;

namespace RewardRevealLayerRow {

// The reward reveal is a child of the overlay root, there while the "rewardRevealV2" availability
// is on and the companion's surfaces may show.
void add(OverlayLayerRegistry& layers, const AppSettingsModel& settings, RewardRevealOverlayModel& reveal);

} // namespace RewardRevealLayerRow

} // namespace plumora
