#include "PlumoraApp/Account/AccountMenuBridge.h"

#include "PlumoraApp/Menu/MenuRoutingModel.h"

namespace plumora {

void AccountMenuBridge::activateProfileMenuRoute()
{
    m_menu.activateProfileMenuRoute();
}

void AccountMenuBridge::showSettingsTab()
{
    m_menu.setActiveMenuTab(PlumoraMenuTab::settings);
}

} // namespace plumora
