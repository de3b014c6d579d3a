#pragma once

#include "PlumoraApp/Rewards/Reveal/RewardRevealOverlayModel.h"

#include <memory>

namespace plumora {

class AppSettingsModel;
class Clock;
class OverlayLayerRegistry;
class RewardRevealSession;

// The reward reveal over the desktop: its view's model, and its child of the overlay root, which
// follows the "rewardRevealV2" availability.
class RewardRevealParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        Clock& clock;
        const AppSettingsModel& settings;
        RewardRevealSession& reveal;
        OverlayLayerRegistry& overlayLayers;
    };

    explicit RewardRevealParts(const Needs& needs);
    ~RewardRevealParts();
    RewardRevealParts(const RewardRevealParts&) = delete;
    RewardRevealParts& operator=(const RewardRevealParts&) = delete;

    std::unique_ptr<RewardRevealOverlayModel> overlay;
};

} // namespace plumora
