#pragma once

#include "PlumoraApp/Companion/Selection/CompanionSwitchNeighbourPorts.h"

namespace plumora {

class CompanionAnimationParts;
class CompanionPack;
class CompanionPreviewImageRefresh;
class CompanionSceneModel;
class DesktopStageModel;
class MenuRoutingModel;
class NookPresentationModel;
class ShopStateModel;

// What a companion switch resets, on the selection's switch signals: the shop's try-on, the
// running desktop reaction, the notch routine's plan, the preview picture, the nook, the menu's
// tab and the wake-word listening; then, by where the companion lives, the figure's walk paused
// on the desktop or the greeting armed at the notch. It stays one class because those steps
// belong to seven owners in libraries on both sides of the selection's. Main thread.
class CompanionSwitchResets final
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

    void leaveShopTryOn();
    void resetDesktopResponseState();
    void clearNotchActivityPlanCache();
    void refreshCompanionPreviewImage(const CompanionPack* pack);
    void resetNookForActiveCompanion();
    void showHomeIfActiveMenuTabHidden();
    void settleAfterCompanionSwitch();

private:
    Parts m_parts;
    CompanionDesktopMovementPause* m_movement = nullptr;
    CompanionNotchGreeting* m_notchGreeting = nullptr;
};

} // namespace plumora
