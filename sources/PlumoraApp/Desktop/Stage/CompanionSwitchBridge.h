#pragma once

#include "PlumoraApp/Companion/Selection/CompanionSelectionPorts.h"
#include "PlumoraApp/Companion/Selection/CompanionSwitchNeighbourPorts.h"

namespace plumora {

class CompanionAnimationParts;
class CompanionPreviewImageRefresh;
class CompanionSceneModel;
class DesktopStageModel;
class MenuRoutingModel;
class NookPresentationModel;
class ShopStateModel;

// The parts a companion switch resets, behind the selection's switch hooks: the shop's try-on,
// the running desktop reaction, the notch routine's plan, the preview picture, the nook, the
// menu's tab and the wake-word listening of the parts that exist; the movement and the notch
// greeting through the `neighbours()` table. Main thread.
class CompanionSwitchBridge final : public CompanionSwitchHooks
{
public:
    struct Parts
    {
        const CompanionSceneModel& scene;
        DesktopStageModel& stage;
        CompanionAnimationParts& animation;
        CompanionPreviewImageRefresh& preview;
        ShopStateModel& shop;
        NookPresentationModel& nook;
        MenuRoutingModel& menu;
    };

    // Every part outlives the adapter.
    explicit CompanionSwitchBridge(const Parts& parts) : m_parts(parts) {}

    CompanionSwitchNeighbours& neighbours() { return m_neighbours; }

    void leaveShopTryOn() override;
    void resetDesktopResponseState() override;
    void clearNotchActivityPlanCache() override;
    void refreshCompanionPreviewImage(const CompanionPack* pack) override;
    void scheduleWakeWordSync() override;
    void resetNookForActiveCompanion() override;
    void showHomeIfActiveMenuTabHidden() override;
    void settleAfterCompanionSwitch() override;

private:
    Parts m_parts;
    CompanionSwitchNeighbours m_neighbours;
};

} // namespace plumora
