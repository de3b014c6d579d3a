#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditionsRelay.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora {

DesktopPresentationConditionsRelay::DesktopPresentationConditionsRelay(const Parts& parts)
    : m_scene(parts.scene), m_stage(parts.stage)
{
}

bool DesktopPresentationConditionsRelay::companionSelectorOverlayPromoted() const
{
    return target() && target()->companionSelectorOverlayPromoted();
}

bool DesktopPresentationConditionsRelay::browserAwarenessSuppressesOverlay() const
{
    return target() && target()->browserAwarenessSuppressesOverlay();
}

bool DesktopPresentationConditionsRelay::browserAwarenessSuppressionIndicatorVisible() const
{
    return target() && target()->browserAwarenessSuppressionIndicatorVisible();
}

bool DesktopPresentationConditionsRelay::browserAwarenessSuppressionOverlayPromoted() const
{
    return target() && target()->browserAwarenessSuppressionOverlayPromoted();
}

bool DesktopPresentationConditionsRelay::activeCompanionCanRender() const
{
    if (target())
        return target()->activeCompanionCanRender();
    return m_scene.selectedPack() != nullptr && m_stage.companionFeaturesUnlocked();
}

bool DesktopPresentationConditionsRelay::preAuthIntroActive() const
{
    return target() && target()->preAuthIntroActive();
}

bool DesktopPresentationConditionsRelay::onboardingOwnsStage() const
{
    return target() && target()->onboardingOwnsStage();
}

} // namespace plumora
