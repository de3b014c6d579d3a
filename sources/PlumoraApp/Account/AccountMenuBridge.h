#pragma once

#include "PlumoraApp/Account/AccountPorts.h"

namespace plumora {

class MenuRoutingModel;

// The account part's way to the menu panel's profile page and settings tab.
class AccountMenuBridge final : public AccountMenuRouting
{
public:
    explicit AccountMenuBridge(MenuRoutingModel& menu) : m_menu(menu) {}

    void activateProfileMenuRoute() override;
    void showSettingsTab() override;

private:
    MenuRoutingModel& m_menu;
};

} // namespace plumora
