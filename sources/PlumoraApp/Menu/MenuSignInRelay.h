#pragma once

#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// Sign-in as the menu's routing holds it from its construction on. The account is built after
// the menu and from it: the menu's composition makes the relay first and hands it to the routing,
// and the account's composition joins the account for its lifetime (Joined). Until one joins, and
// after it leaves, no gate is shown and nothing is pending. Main thread.
class MenuSignInRelay final : public MenuSignInPort, public JoinedRelay<MenuSignInPort>
{
public:
    void presentRegistrationGate(const std::optional<QString>& message, bool revealMenu,
                                 bool dismissDesktopControls) override;
    bool outsideSignInPending() const override;
};

} // namespace plumora
