#pragma once

#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The desktop's loops as the menu's routing holds them from its construction on. Their owner is
// built after the menu: the menu's composition makes the relay first and hands it to the routing,
// and the desktop placement's composition joins the owner for its lifetime (Joined). Until one
// joins, and after it leaves, opening and closing the panel settles nothing on the desktop. Main
// thread.
class MenuDesktopRelay final : public MenuDesktopPort, public JoinedRelay<MenuDesktopPort>
{
public:
    void settleDesktopResponseAfterSuspendedPoll() override;
    void settleDesktopAutonomyMovementIfNeeded() override;
    void suspendNotchPresenceIfNeeded() override;
};

} // namespace plumora
