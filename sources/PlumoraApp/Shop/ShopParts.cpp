#include "PlumoraApp/Shop/ShopParts.h"

#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraServices/Backend/BackendClientSet.h"

namespace plumora {

ShopParts::Needs ShopParts::Needs::from(const AppFoundationParts& foundation, SettingsParts& settingsParts)
{
    return Needs{.env = foundation.env,
                 .backendClients = foundation.backendClients,
                 .userState = foundation.userState,
                 .settings = *settingsParts.settings,
                 .shop = foundation.shop};
}

ShopParts::ShopParts(const Needs& needs)
{
    walletLoader = std::make_unique<ShopWalletLoader>(
        ShopWalletLoader::Parts{.clock = needs.env.clock,
                                .userState = needs.userState,
                                .settings = needs.settings,
                                .shop = needs.shop,
                                .walletClient = needs.backendClients.client(BackendAdapter::tokenShop),
                                .diagnostics = needs.env.diagnostics});
    stateLoader = std::make_unique<ShopStateLoader>(
        ShopStateLoader::Parts{.clock = needs.env.clock,
                               .userState = needs.userState,
                               .settings = needs.settings,
                               .shop = needs.shop,
                               .wallet = *walletLoader,
                               .shopClient = needs.backendClients.client(BackendAdapter::tokenShop),
                               .diagnostics = needs.env.diagnostics});
}

ShopParts::~ShopParts() = default;

} // namespace plumora
