#pragma once

#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// Launch at login as the menu's routing and its surface's lifecycle hold it from their
// construction on. Its owner on the desktop is built after the menu: the menu's composition makes
// the relay first and hands it to the routing, which hands it on, and the desktop placement's
// composition joins its owner for its lifetime (Joined). Until one joins, and after it leaves, the
// settings tab refreshes nothing. Main thread.
class MenuLaunchAtLoginRelay final : public MenuLaunchAtLoginPort, public JoinedRelay<MenuLaunchAtLoginPort>
{
public:
    void refreshLaunchAtLoginState() override;
};

} // namespace plumora
