#pragma once

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/SupabaseAccountServices.h"
#include "PlumoraApp/AppModel/AccountMenuBridge.h"
#include "PlumoraApp/AppModel/CommunityChatBridges.h"
#include "PlumoraServices/Backend/SupabaseProfileService.h"
#include "PlumoraServices/Backend/SupabaseWalletLinkService.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AppStateParts;
class MenuParts;
class SettingsParts;
class SocialParts;

class AccountParts
{
public:
    AccountParts(const AppModelEnvironment& env, AppStateParts& state, SettingsParts& settingsParts,
                 SocialParts& socialParts, MenuParts& menuParts);
    ~AccountParts();

    AccountParts(const AccountParts&) = delete;
    AccountParts& operator=(const AccountParts&) = delete;

    std::unique_ptr<SupabaseProfileService> profileService;
    std::unique_ptr<SupabaseWalletLinkService> walletLinkService;
    std::unique_ptr<SupabaseAccountProfileService> accountProfileService;
    std::unique_ptr<SupabaseAccountWalletLinkService> accountWalletLinkService;
    std::unique_ptr<AccountMenuBridge> accountMenu;
    std::unique_ptr<AccountModel> account;
    std::unique_ptr<CommunityChatMenuBridge> communityChatMenu;
    std::unique_ptr<CommunityChatAccountBridge> communityChatAccount;

private:
    AppStateParts& m_state;
    SettingsParts& m_settingsParts;
    SocialParts& m_socialParts;
    MenuParts& m_menuParts;
};

} // namespace plumora
