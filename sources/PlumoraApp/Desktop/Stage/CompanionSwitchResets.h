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

// What a companion switch resets, behind the selection's switch hooks: the shop's try-on, the
// running desktop reaction, the notch routine's plan, the preview picture, the nook, the menu's
// tab and the wake-word listening; then, by where the companion lives, the figure's walk paused
// on the desktop or the greeting armed at the notch. It stays one class because those steps
// belong to seven owners in libraries on both sides of the selection's. Main thread.
class CompanionSwitchResets final : public CompanionSwitchHooks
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

    // Every part outlives this.
    explicit CompanionSwitchResets(const Parts& parts) : m_parts(parts) {}

    // The owners above the stage, each handed in once by the composition that builds it; until
    // then its step is skipped.
    void setMovementPause(CompanionDesktopMovementPause& movement) { m_movement = &movement; }
    void setNotchGreeting(CompanionNotchGreeting& greeting) { m_notchGreeting = &greeting; }
    const CompanionDesktopMovementPause* movementPause() const { return m_movement; }
    const CompanionNotchGreeting* notchGreeting() const { return m_notchGreeting; }

    void leaveShopTryOn() override;
    void resetDesktopResponseState() override;
    void clearNotchActivityPlanCache() override;
    void refreshCompanionPreviewImage(const CompanionPack* pack) override;
    void resetNookForActiveCompanion() override;
    void showHomeIfActiveMenuTabHidden() override;
    void settleAfterCompanionSwitch() override;

private:
    Parts m_parts;
    CompanionDesktopMovementPause* m_movement = nullptr;
    CompanionNotchGreeting* m_notchGreeting = nullptr;
};

} // namespace plumora
