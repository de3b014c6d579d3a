#include "PlumoraApp/Companion/Lifecycle/CompanionMenuFacts.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"

namespace plumora {

bool CompanionMenuFacts::hasSelectedPack() const
{
    return m_scene.selectedPack() != nullptr;
}

bool CompanionMenuFacts::companionOnDesktop() const
{
    return m_scene.activePlacement() == CompanionPlacement::desktop;
}

bool CompanionMenuFacts::hasQueuedReminder() const
{
    return m_scene.state().queuedReminder.has_value();
}

} // namespace plumora
