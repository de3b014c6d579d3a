#include "PlumoraApp/Menu/MenuSurfaceFriendsRelay.h"

namespace plumora {

bool MenuSurfaceFriendsRelay::friendsAddPanelPresented() const
{
    return target() && target()->friendsAddPanelPresented();
}

void MenuSurfaceFriendsRelay::queueFriendDraftAction()
{
    if (target())
        target()->queueFriendDraftAction();
}

} // namespace plumora
