#pragma once

#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The integrations page as the menu's routing holds it from its construction on. The page is
// built after the menu and from it: the menu's composition makes the relay first and hands it to
// the routing, and the page's composition joins the page for its lifetime (Joined). Until one
// joins, and after it leaves, the page is never presented. Main thread.
class MenuIntegrationsRelay final : public MenuIntegrationsRoute, public JoinedRelay<MenuIntegrationsRoute>
{
public:
    bool routePresented() const override;
    void setRoutePresented(bool presented) override;
};

} // namespace plumora
