#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditionsRelay.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora {

DesktopPresentationConditionsRelay::DesktopPresentationConditionsRelay(const CompanionSceneModel& scene,
                                                                       const DesktopStageModel& stage)
    : m_scene(scene), m_stage(stage)
{
}

DesktopPresentationConditionsRelay::Joined::Joined(DesktopPresentationConditionsRelay& relay,
                                                   const DesktopPresentationConditions& conditions)
    : m_relay(relay), m_previous(relay.m_conditions)
{
    relay.m_conditions = &conditions;
}

DesktopPresentationConditionsRelay::Joined::~Joined()
{
    m_relay.m_conditions = m_previous;
}

bool DesktopPresentationConditionsRelay::companionSelectorOverlayPromoted() const
{
    return m_conditions && m_conditions->companionSelectorOverlayPromoted();
}

bool DesktopPresentationConditionsRelay::browserAwarenessSuppressesOverlay() const
{
    return m_conditions && m_conditions->browserAwarenessSuppressesOverlay();
}

bool DesktopPresentationConditionsRelay::browserAwarenessSuppressionIndicatorVisible() const
{
    return m_conditions && m_conditions->browserAwarenessSuppressionIndicatorVisible();
}

bool DesktopPresentationConditionsRelay::browserAwarenessSuppressionOverlayPromoted() const
{
    return m_conditions && m_conditions->browserAwarenessSuppressionOverlayPromoted();
}

bool DesktopPresentationConditionsRelay::activeCompanionCanRender() const
{
    if (m_conditions)
        return m_conditions->activeCompanionCanRender();
    return m_scene.selectedPack() != nullptr && m_stage.companionFeaturesUnlocked();
}

bool DesktopPresentationConditionsRelay::preAuthIntroActive() const
{
    return m_conditions && m_conditions->preAuthIntroActive();
}

bool DesktopPresentationConditionsRelay::onboardingOwnsStage() const
{
    return m_conditions && m_conditions->onboardingOwnsStage();
}

} // namespace plumora
