#pragma once

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/SupabaseAccountServices.h"
#include "PlumoraServices/AccessGate/PlumoraAppAccessGateService.h"
#include "PlumoraServices/Backend/SupabaseProfileService.h"
#include "PlumoraServices/Backend/SupabaseWalletLinkService.h"

#include <memory>

namespace plumora {

class AccessModel;
struct AppModelEnvironment;
class AppSettingsController;
class CommunityChatController;
class CommunityChatStateModel;
class AppStatusModel;
class BackendClientSet;
class InventoryFeeding;
class MenuRoutingModel;
class MenuScaffoldModel;

// The account: profile and wallet services and the sign-in part, registered with the menu.
class AccountParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        const AppModelEnvironment& env;
        AccessModel& access;
        const BackendClientSet& backendClients;
        AppStatusModel& status;
        AppSettingsController& settingsController;
        CommunityChatStateModel& communityChat;
        CommunityChatController& communityChatController;
        InventoryFeeding& inventoryFeeding;
        MenuRoutingModel& menu;
        MenuScaffoldModel& menuScaffold;
    };

    explicit AccountParts(const Needs& needs);
    ~AccountParts();

    AccountParts(const AccountParts&) = delete;
    AccountParts& operator=(const AccountParts&) = delete;

    std::unique_ptr<SupabaseProfileService> profileService;
    std::unique_ptr<SupabaseWalletLinkService> walletLinkService;
    std::unique_ptr<SupabaseAccountProfileService> accountProfileService;
    std::unique_ptr<SupabaseAccountWalletLinkService> accountWalletLinkService;
    // The age and region gate's endpoint; asked only while the configuration switches the gate on.
    std::unique_ptr<PlumoraAppAccessGateService> appAccessGateService;
    std::unique_ptr<AccountModel> account;

private:
    Needs m_needs;
};

} // namespace plumora
