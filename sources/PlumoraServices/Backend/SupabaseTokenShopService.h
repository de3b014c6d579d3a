#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace plumora {

class BackendClient;

// One item the token shop sells: an accessory of a companion ("universal": of any), in one
// colour variation or, without one, in the accessory's first.
struct ShopCatalogItem
{
    QString id;
    QString category;
    QString companionID;
    QString accessoryID;
    std::optional<QString> variationID;
    QString displayName;
    qint64 tokenPrice = 0;
    bool isActive = true;

    bool operator==(const ShopCatalogItem&) const = default;
    static constexpr auto jsonFields()
    {
        return std::tuple{record::field("id", &ShopCatalogItem::id),
                          record::field("category", &ShopCatalogItem::category),
                          record::field("companion_id", &ShopCatalogItem::companionID),
                          record::field("accessory_id", &ShopCatalogItem::accessoryID),
                          record::field("variation_id", &ShopCatalogItem::variationID),
                          record::field("display_name", &ShopCatalogItem::displayName),
                          record::field("token_price", &ShopCatalogItem::tokenPrice),
                          record::field("is_active", &ShopCatalogItem::isActive)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(ShopCatalogItem);

// What the signed-in user has bought: one row per shop item.
struct OwnedShopItemRow
{
    QString itemID;

    bool operator==(const OwnedShopItemRow&) const = default;
    static constexpr auto jsonFields()
    {
        return std::tuple{record::field("item_id", &OwnedShopItemRow::itemID)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(OwnedShopItemRow);

// The token shop's catalog and the signed-in user's purchases, read from the backend's tables:
// "shop_items" (every signed-in user reads the active ones) and "user_shop_items" (each user
// reads only their own rows; the backend writes them when a purchase is paid). Failures throw
// (BackendError, or JsonDecodeError for a reply of the wrong shape). Main thread.
class SupabaseTokenShopService
{
public:
    static constexpr auto catalogTable = "shop_items";
    static constexpr auto ownedItemsTable = "user_shop_items";

    explicit SupabaseTokenShopService(std::shared_ptr<BackendClient> client);

    // The items on sale, ordered by their ID.
    QCoro::Task<std::vector<ShopCatalogItem>> catalog();
    // The item IDs the signed-in user owns.
    QCoro::Task<std::set<QString>> ownedItemIDs();

private:
    std::shared_ptr<BackendClient> m_client;
};

} // namespace plumora
