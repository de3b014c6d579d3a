#include "PlumoraServices/Backend/SupabaseTokenShopService.h"

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendSession.h"

#include <QUrlQuery>
#include <QUuid>

namespace plumora {

SupabaseTokenShopService::SupabaseTokenShopService(std::shared_ptr<BackendClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<std::vector<ShopCatalogItem>> SupabaseTokenShopService::catalog()
{
    const std::shared_ptr<BackendClient> client = m_client;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("select"),
                       QStringLiteral("id,category,companion_id,accessory_id,variation_id,display_name,"
                                      "token_price,is_active"));
    query.addQueryItem(QStringLiteral("is_active"), QStringLiteral("eq.true"));
    query.addQueryItem(QStringLiteral("order"), QStringLiteral("id.asc"));
    // Named before the wait: GCC 12 mishandles temporaries built inside co_await.
    const QString table = QString::fromLatin1(catalogTable);
    QCoro::Task<Json> select = client->select(table, query);
    const Json reply = co_await std::move(select);
    std::vector<ShopCatalogItem> items = record::decode<std::vector<ShopCatalogItem>>(reply);
    co_return items;
}

QCoro::Task<std::set<QString>> SupabaseTokenShopService::ownedItemIDs()
{
    const std::shared_ptr<BackendClient> client = m_client;
    // The table's row rule answers only the caller's own rows; the filter says so too.
    const QString table = QString::fromLatin1(ownedItemsTable);
    const auto& tokens = client->session().tokens();
    const QUuid user = tokens ? QUuid(tokens->userId()) : QUuid();
    if (user.isNull())
        throw BackendError(BackendErrorKind::notSignedIn, "GET", table, std::nullopt, {}, {});
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("select"), QStringLiteral("item_id"));
    query.addQueryItem(QStringLiteral("user_id"),
                       QStringLiteral("eq.") + user.toString(QUuid::WithoutBraces));
    QCoro::Task<Json> select = client->select(table, query);
    const Json reply = co_await std::move(select);
    std::set<QString> owned;
    for (const OwnedShopItemRow& row : record::decode<std::vector<OwnedShopItemRow>>(reply))
        owned.insert(row.itemID);
    co_return owned;
}

PLUMORA_JSON_RECORD_INSTANTIATE(ShopCatalogItem);
PLUMORA_JSON_RECORD_INSTANTIATE(OwnedShopItemRow);

} // namespace plumora
