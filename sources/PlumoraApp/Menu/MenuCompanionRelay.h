#pragma once

#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The active companion as the menu's routing holds it from its construction on. The companion's
// lifecycle is built after the menu and from it: the menu's composition makes the relay first and
// hands it to the routing, and the lifecycle's composition joins its menu facts for their
// lifetime (Joined). Until they join, and after they leave, there is no pack, the companion is
// not on the desktop and no reminder is queued. Main thread.
class MenuCompanionRelay final : public MenuCompanionPort, public JoinedRelay<MenuCompanionPort>
{
public:
    bool hasSelectedPack() const override;
    bool companionOnDesktop() const override;
    bool hasQueuedReminder() const override;
};

} // namespace plumora
