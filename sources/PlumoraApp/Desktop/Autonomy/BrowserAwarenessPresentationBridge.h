#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"

namespace plumora {

class CompanionSceneModel;
class DesktopContextMonitor;
class DesktopStageModel;

// The desktop's presentation conditions as far as their owners exist: browser awareness from the
// context monitor, and whether the companion can be drawn (a pack is selected for a user who may
// use the companion features). The pre-sign-in intro, the full-screen selector and a friend's
// gift delivery belong to parts not built yet and answer no.
class BrowserAwarenessPresentationBridge final : public DesktopPresentationConditions
{
public:
    // All outlive the bridge.
    BrowserAwarenessPresentationBridge(const DesktopContextMonitor& context, const CompanionSceneModel& scene,
                                       const DesktopStageModel& stage);

    bool preAuthIntroActive() const override { return false; }
    bool companionSelectorOverlayPromoted() const override { return false; }
    bool browserAwarenessSuppressesOverlay() const override;
    // Shown while the browser hides the companion from a user who may use it and has one.
    bool browserAwarenessSuppressionIndicatorVisible() const override;
    bool browserAwarenessSuppressionOverlayPromoted() const override;
    bool friendGiftDeliveryPresented() const override { return false; }
    bool activeCompanionCanRender() const override;

private:
    const DesktopContextMonitor& m_context;
    const CompanionSceneModel& m_scene;
    const DesktopStageModel& m_stage;
};

} // namespace plumora
