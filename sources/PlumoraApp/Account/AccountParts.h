#pragma once

#include "PlumoraApp/Account/AccountChatStepsRelay.h"
#include "PlumoraApp/Account/AccountCompanionPickerRelay.h"
#include "PlumoraApp/Account/AccountCompanionStepsRelay.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountOnboardingStepsRelay.h"
#include "PlumoraApp/Account/BackendAccountServices.h"
#include "PlumoraApp/Menu/MenuRoutingRelays.h"
#include "PlumoraApp/Settings/SettingsAccessGateRelay.h"
#include "PlumoraServices/AccessGate/PlumoraAppAccessGateService.h"
#include "PlumoraServices/Backend/SupabaseProfileService.h"
#include "PlumoraServices/Backend/SupabaseWalletLinkService.h"

#include <memory>

namespace plumora {

class AccessModel;
struct AppCommonParts;
struct AppModelEnvironment;
class AppStatusModel;
class BackendClientSet;
class CommunityChatController;
class CommunityChatStateModel;
class MenuParts;
class MenuRoutingModel;
class MenuScaffoldModel;
class SettingsParts;
class SocialParts;

// The account: profile and wallet services and the sign-in part, registered with the menu.
class AccountParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, SettingsParts& settingsParts,
                          SocialParts& socialParts, MenuParts& menuParts);
        const AppModelEnvironment& env;
        AccessModel& access;
        const BackendClientSet& backendClients;
        AppStatusModel& status;
        CommunityChatStateModel& communityChat;
        CommunityChatController& communityChatController;
        MenuRoutingModel& menu;
        MenuScaffoldModel& menuScaffold;
        // The settings', feeding's and voice's gate, which the account answers while it lives.
        SettingsAccessGateRelay& accessGate;
    };

    explicit AccountParts(const Needs& needs);
    ~AccountParts();

    AccountParts(const AccountParts&) = delete;
    AccountParts& operator=(const AccountParts&) = delete;

    std::unique_ptr<SupabaseProfileService> profileService;
    std::unique_ptr<SupabaseWalletLinkService> walletLinkService;
    std::unique_ptr<BackendAccountProfileService> accountProfileService;
    std::unique_ptr<BackendAccountWalletLinkService> accountWalletLinkService;
    // The age and region gate's endpoint; asked only while the configuration switches the gate on.
    std::unique_ptr<PlumoraAppAccessGateService> appAccessGateService;
    // The companion's removal as the account asks it; the companion lifecycle's composition joins
    // it.
    std::unique_ptr<AccountCompanionStepsRelay> companionSteps;
    // The onboarding's lifecycle and picker as the account asks them; the onboarding's
    // composition joins both.
    std::unique_ptr<AccountOnboardingStepsRelay> onboardingSteps;
    std::unique_ptr<AccountCompanionPickerRelay> companionPicker;
    // The chat history's steps as the account and the companion's removal take them; the chat
    // turn's composition joins the history.
    std::unique_ptr<AccountChatStepsRelay> chatSteps;
    std::unique_ptr<AccountModel> account;
    std::unique_ptr<SettingsAccessGateRelay::Joined> accessGateJoined;
    // The menu's routing, its surface and its shared rows ask the account while it lives.
    std::unique_ptr<MenuSignInRelay::Joined> menuSignInJoined;
    std::unique_ptr<MenuSurfaceSignInRelay::Joined> menuSurfaceSignInJoined;

private:
    Needs m_needs;
};

} // namespace plumora
