#pragma once

#include "PlumoraApp/Menu/MenuSurfacePorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The friends page's add panel as the menu surface's lifecycle holds it from its construction on.
// The friends are built after the menu: the menu's composition makes the relay first and hands it
// to the routing, which hands it on, and the friends' composition joins their requests for their
// lifetime (Joined). Until one joins, and after it leaves, the panel is never open and Return in
// its field does nothing. Main thread.
class MenuSurfaceFriendsRelay final : public MenuSurfaceFriendsPort,
                                      public JoinedRelay<MenuSurfaceFriendsPort>
{
public:
    bool friendsAddPanelPresented() const override;
    void queueFriendDraftAction() override;
};

} // namespace plumora
