#include "PlumoraApp/Shop/ShopStateLoader.h"

#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Shop/ShopWalletLoader.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <optional>

namespace plumora {

ShopStateLoader::ShopStateLoader(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_service(parts.shopClient ? std::make_unique<SupabaseTokenShopService>(parts.shopClient) : nullptr),
      m_load(parts.clock, this, QStringLiteral("shop state load"))
{
    connect(&m_parts.userState, &UserStateModel::stateUserKeyChanged, this,
            &ShopStateLoader::resetShopStateForSignOut);
}

ShopStateLoader::~ShopStateLoader() = default;

void ShopStateLoader::refreshShopState()
{
    if (!m_service || m_parts.settings.featureFlags().tokenShop == PlumoraFeatureAvailability::off ||
        !m_parts.userState.stateUserKey() || m_parts.shop.shopLoading())
        return;
    m_parts.shop.setShopLoading(true);
    m_parts.wallet.refreshWallet(false);
    const GenerationCounter::Value user = m_userGeneration.current();
    m_load.start([this, user](TaskContext context) { return load(context, user); });
}

void ShopStateLoader::resetShopStateForSignOut()
{
    // The running load ends on its own and drops its answer; a new user's load replaces it.
    m_userGeneration.advance();
    ShopStateModel& shop = m_parts.shop;
    shop.setShopCatalogItems({});
    shop.setOwnedShopItemIDs({});
    shop.setShopPurchasePending({});
    shop.setTokenBalance(0);
    shop.setShopLoading(false);
    shop.setShopLoadFailed(false);
    shop.setShopCatalogLoadedAtLeastOnce(false);
}

QCoro::Task<> ShopStateLoader::load(TaskContext context, GenerationCounter::Value user)
{
    std::optional<std::vector<ShopCatalogItem>> catalog;
    std::optional<std::set<QString>> owned;
    QString failure;
    try {
        // Neither alone is a shop: ownership means nothing without the items it names.
        QCoro::Task<std::vector<ShopCatalogItem>> catalogRead = m_service->catalog();
        catalog = co_await std::move(catalogRead);
        context.checkCancellation();
        // Nobody asks for the purchases of a user who has gone.
        if (m_userGeneration.isCurrent(user)) {
            QCoro::Task<std::set<QString>> ownedRead = m_service->ownedItemIDs();
            owned = co_await std::move(ownedRead);
        }
    } catch (const std::exception& error) {
        failure = QString::fromStdString(error.what());
    }
    // Before this object is touched again: a loader that is gone has cancelled its load.
    context.checkCancellation();
    if (!m_userGeneration.isCurrent(user)) {
        record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("shop_load_dropped"), {});
        co_return;
    }
    ShopStateModel& shop = m_parts.shop;
    if (catalog && owned) {
        // Hidden items stay off sale even when a backend answers them.
        std::erase_if(*catalog, [](const ShopCatalogItem& item) { return !item.isActive; });
        shop.setShopCatalogItems(*catalog);
        shop.setOwnedShopItemIDs(*owned);
        shop.setShopLoadFailed(false);
        shop.setShopCatalogLoadedAtLeastOnce(true);
    } else {
        record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("shop_load_failed"),
               {{QStringLiteral("error"), failure}});
        shop.setShopLoadFailed(true);
    }
    shop.setShopLoading(false);
}

void ShopStateLoader::record(PlumoraDiagnosticsLogLevel level, const QString& message,
                             const DiagnosticsMetadata& metadata) const
{
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(level, QStringLiteral("shop"), message, metadata);
}

} // namespace plumora
