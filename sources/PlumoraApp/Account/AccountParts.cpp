#include "PlumoraApp/Account/AccountParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountConfiguration.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/BackendAccountServices.h"
#include "PlumoraApp/Account/PlumoraSignInRoute.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Menu/MenuSharedRowsModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/SocialParts.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendClientSet.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/SupabaseProfileService.h"
#include "PlumoraServices/Backend/SupabaseWalletLinkService.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

AccountParts::Needs AccountParts::Needs::from(const AppCommonParts& common, SettingsParts& settingsParts,
                                              SocialParts& socialParts, MenuParts& menuParts)
{
    return Needs{.env = common.env,
                 .access = common.access,
                 .backendClients = common.backendClients,
                 .status = common.status,
                 .communityChat = *socialParts.communityChat,
                 .communityChatController = *socialParts.communityChatController,
                 .menu = *menuParts.menu,
                 .menuScaffold = *menuParts.menuScaffold,
                 .accessGate = *settingsParts.accessGate};
}

AccountParts::AccountParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    profileService = std::make_unique<SupabaseProfileService>(
        m_needs.backendClients.client(BackendAdapter::profile), env.clock);
    walletLinkService = std::make_unique<SupabaseWalletLinkService>(
        m_needs.backendClients.client(BackendAdapter::walletLink), env.clock);
    accountProfileService = std::make_unique<BackendAccountProfileService>(*profileService);
    accountWalletLinkService = std::make_unique<BackendAccountWalletLinkService>(*walletLinkService);
    appAccessGateService = std::make_unique<PlumoraAppAccessGateService>(
        PlumoraAppAccessGateService::Parts{.baseURL = env.configuration.runtimeConfig.kIDAppGateURL,
                                           .clock = env.clock,
                                           .diagnostics = env.diagnostics});
    companionSteps = std::make_unique<AccountCompanionStepsRelay>();
    onboardingSteps = std::make_unique<AccountOnboardingStepsRelay>();
    companionPicker = std::make_unique<AccountCompanionPickerRelay>();
    chatSteps = std::make_unique<AccountChatStepsRelay>();
    account = std::make_unique<AccountModel>(
        AccountModelParts{.clock = env.clock,
                          .access = m_needs.access,
                          .status = m_needs.status,
                          .menu = m_needs.menu,
                          .communityChat = m_needs.communityChatController,
                          .communityChatState = m_needs.communityChat,
                          .appAccessGate = *appAccessGateService,
                          .overlay = env.overlay,
                          .companion = *companionSteps,
                          .onboarding = *onboardingSteps,
                          .companionPicker = *companionPicker,
                          .chat = *chatSteps,
                          .configuration = AccountConfiguration::from(env.configuration.runtimeConfig,
                                                                      env.processEnvironment, env.backend),
                          .profileService = accountProfileService.get(),
                          .walletLinkService = accountWalletLinkService.get(),
                          .webAuth = env.platform.webAuth.get(),
                          .diagnostics = env.diagnostics,
                          .analytics = env.analytics,
                          .processEnvironment = env.processEnvironment});
    // The session every client shares may end on its own (a refused refresh); the account
    // takes every part to the guest state then.
    if (const std::shared_ptr<BackendClient> client = m_needs.backendClients.client(BackendAdapter::profile))
        QObject::connect(&client->session(), &BackendSession::signedOut, account.get(),
                         &AccountModel::handleSessionEnded);
    registerSignInPage(*m_needs.menu.pageRegistry(), m_needs.menuScaffold, *account);
    // The account is the menu's sign-in: a locked tab presents its gate, Return in the sign-in
    // form and the avatar picker reach its operations, and the panel's layout, focus and
    // display-name row follow its sheet.
    MenuRoutingModel& menu = m_needs.menu;
    MenuSurfaceLifecycle& menuLifecycle = *menu.lifecycle();
    menuSignInJoined = std::make_unique<MenuSignInRelay::Joined>(menu.relays().signIn, *account);
    menuSurfaceSignInJoined =
        std::make_unique<MenuSurfaceSignInRelay::Joined>(menu.relays().surfaceSignIn, *account);
    const ProfileAuthController* sheet = account->profileAuth();
    QObject::connect(sheet, &ProfileAuthController::modeChanged, &menuLifecycle,
                     &MenuSurfaceLifecycle::handleSignInModeChange);
    QObject::connect(sheet, &ProfileAuthController::pendingChanged, &menuLifecycle,
                     &MenuSurfaceLifecycle::handleSignInPendingChange);
    QObject::connect(sheet, &ProfileAuthController::displayNameDraftChanged, menu.sharedRows(),
                     &MenuSharedRowsModel::handleDisplayNameDraftChange);
    accessGateJoined = std::make_unique<SettingsAccessGateRelay::Joined>(m_needs.accessGate, *account);
    QObject::connect(&m_needs.communityChatController, &CommunityChatController::registrationGateRequested,
                     account.get(),
                     qOverload<const QString&, bool, bool>(&AccountModel::presentRegistrationGate));
}

AccountParts::~AccountParts() = default;

} // namespace plumora
