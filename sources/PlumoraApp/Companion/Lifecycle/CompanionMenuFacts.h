#pragma once

#include "PlumoraApp/Menu/MenuRoutingPorts.h"

namespace plumora {

class CompanionSceneModel;

// What the menu asks of the active companion, answered from the scene model that holds the
// selected pack and the runtime state. It sits here rather than on the scene model because the
// menu already builds on the companion (through speech); the scene model taking the menu's
// interface would close a cycle between the two.
class CompanionMenuFacts final : public MenuCompanionPort
{
public:
    // `scene` outlives the facts.
    explicit CompanionMenuFacts(const CompanionSceneModel& scene) : m_scene(scene) {}

    bool hasSelectedPack() const override;
    bool companionOnDesktop() const override;
    bool hasQueuedReminder() const override;

private:
    const CompanionSceneModel& m_scene;
};

} // namespace plumora
