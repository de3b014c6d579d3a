#pragma once

#include "PlumoraApp/Shop/ShopStateLoader.h"
#include "PlumoraApp/Shop/ShopWalletLoader.h"

#include <memory>

namespace plumora {

struct AppFoundationParts;
struct AppModelEnvironment;
class AppSettingsModel;
class BackendClientSet;
class SettingsParts;
class ShopStateModel;
class UserStateModel;

// The shop's operations on the state the shop shows (ShopStateModel, kept with the state every
// subsystem reads): the wallet's, the catalog's and the owned items' loads from the backend over
// the token shop's client.
class ShopParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppFoundationParts& foundation, SettingsParts& settingsParts);
        const AppModelEnvironment& env;
        const BackendClientSet& backendClients;
        const UserStateModel& userState;
        const AppSettingsModel& settings;
        ShopStateModel& shop;
    };

    explicit ShopParts(const Needs& needs);
    ~ShopParts();

    ShopParts(const ShopParts&) = delete;
    ShopParts& operator=(const ShopParts&) = delete;

    std::unique_ptr<ShopWalletLoader> walletLoader;
    // Reloads the wallet through the loader above.
    std::unique_ptr<ShopStateLoader> stateLoader;
};

} // namespace plumora
