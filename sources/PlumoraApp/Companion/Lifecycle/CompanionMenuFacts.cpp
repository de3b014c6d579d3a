#include "PlumoraApp/Companion/Lifecycle/CompanionMenuFacts.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"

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

void wireMenuCompanionFacts(MenuRoutingModel& menu, const CompanionSceneModel& scene,
                            CompanionMenuFacts& facts)
{
    menu.setCompanion(&facts);
    QObject::connect(&scene, &CompanionSceneModel::selectedPackChanged, &menu,
                     &MenuRoutingModel::menuTabsChanged);
    // Every assignment of the runtime state publishes; the tray compares before it redraws.
    QObject::connect(&scene, &CompanionSceneModel::stateChanged, &menu,
                     &MenuPanelModel::queuedReminderChanged);
}

} // namespace plumora
