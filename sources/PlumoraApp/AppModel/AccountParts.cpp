#include "PlumoraApp/AppModel/AccountParts.h"

#include "PlumoraApp/Account/AccountMenuSignIn.h"
#include "PlumoraApp/Account/PlumoraSignInRoute.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountConfiguration.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/SupabaseAccountServices.h"
#include "PlumoraApp/AppModel/AccountMenuBridge.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/AppModel/CommunityChatBridges.h"
#include "PlumoraApp/AppModel/MenuParts.h"
#include "PlumoraApp/AppModel/SettingsParts.h"
#include "PlumoraApp/AppModel/SocialParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Backend/SupabaseProfileService.h"
#include "PlumoraServices/Backend/SupabaseWalletLinkService.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

AccountParts::AccountParts(const AppModelEnvironment& env, AppStateParts& state, SettingsParts& settingsParts,
                           SocialParts& socialParts, MenuParts& menuParts)
    : m_state(state), m_settingsParts(settingsParts), m_socialParts(socialParts), m_menuParts(menuParts)
{

    profileService = std::make_unique<SupabaseProfileService>(
        m_state.backendClients.client(BackendAdapter::profile), env.clock);
    walletLinkService = std::make_unique<SupabaseWalletLinkService>(
        m_state.backendClients.client(BackendAdapter::walletLink), env.clock);
    accountProfileService = std::make_unique<SupabaseAccountProfileService>(*profileService);
    accountWalletLinkService = std::make_unique<SupabaseAccountWalletLinkService>(*walletLinkService);
    accountMenu = std::make_unique<AccountMenuBridge>(*m_menuParts.menu);
    account = std::make_unique<AccountModel>(AccountModelParts{
        .clock = env.clock,
        .access = *m_state.access,
        .status = *m_settingsParts.status,
        .configuration = AccountConfiguration::from(env.configuration.runtimeConfig, env.processEnvironment),
        .profileService = accountProfileService.get(),
        .walletLinkService = accountWalletLinkService.get(),
        .webAuth = env.platform.webAuth.get(),
        .diagnostics = env.diagnostics,
        .analytics = env.analytics,
        .processEnvironment = env.processEnvironment});
    communityChatMenu = std::make_unique<CommunityChatMenuBridge>(*m_menuParts.menu, *account);
    communityChatAccount = std::make_unique<CommunityChatAccountBridge>(
        *m_socialParts.communityChatController, *m_socialParts.communityChat);
    registerSignInPage(*m_menuParts.menu->pageRegistry(), *m_menuParts.menuScaffold, *account);
    wireMenuSignIn(*m_menuParts.menu, *account);
}

AccountParts::~AccountParts() = default;

} // namespace plumora
