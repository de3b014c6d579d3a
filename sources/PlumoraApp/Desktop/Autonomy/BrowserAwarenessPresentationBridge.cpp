#include "PlumoraApp/Desktop/Autonomy/BrowserAwarenessPresentationBridge.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora {

BrowserAwarenessPresentationBridge::BrowserAwarenessPresentationBridge(const DesktopContextMonitor& context,
                                                                       const CompanionSceneModel& scene,
                                                                       const DesktopStageModel& stage)
    : m_context(context), m_scene(scene), m_stage(stage)
{
}

bool BrowserAwarenessPresentationBridge::browserAwarenessSuppressesOverlay() const
{
    return m_context.browserAwarenessSuppressesOverlay();
}

bool BrowserAwarenessPresentationBridge::browserAwarenessSuppressionIndicatorVisible() const
{
    return m_context.browserAwarenessSuppressesOverlay() && m_stage.companionFeaturesUnlocked() &&
           m_scene.selectedPack() != nullptr;
}

bool BrowserAwarenessPresentationBridge::browserAwarenessSuppressionOverlayPromoted() const
{
    return m_context.browserAwarenessSuppressionOverlayPromoted();
}

bool BrowserAwarenessPresentationBridge::activeCompanionCanRender() const
{
    return m_scene.selectedPack() != nullptr && m_stage.companionFeaturesUnlocked();
}

} // namespace plumora
