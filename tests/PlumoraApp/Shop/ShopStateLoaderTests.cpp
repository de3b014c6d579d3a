#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Shop/ShopBackendTest.h"
#include "PlumoraApp/Shop/ShopStateLoader.h"
#include "PlumoraApp/Shop/ShopWalletLoader.h"
#include "PlumoraLocalBackend/Functions/LocalRewardGrantStore.h"
#include "TestSupport/EventLoopWait.h"

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {
namespace {

const QString kCatalogPath = QStringLiteral("/rest/v1/shop_items");
const QString kOwnedPath = QStringLiteral("/rest/v1/user_shop_items");
constexpr std::chrono::seconds kShopTimeout{10};
const QString kBoId = QStringLiteral("5d0c4c1e-0b6f-4a3e-9a8d-2f7b1c3d4e5f");

Json catalogRow(const char* id, const char* accessory, int price, bool active = true)
{
    return Json{{"id", id},
                {"category", "accessory"},
                {"companion_id", "pebble"},
                {"accessory_id", accessory},
                {"variation_id", nullptr},
                {"display_name", accessory},
                {"token_price", price},
                {"is_active", active}};
}

// The shop's load over the local backend, signed in as Ada: two items on sale and a third taken
// off, Ada owning the cape and Bo the hat; Ada's wallet holds 40. The token shop is enabled.
class ShopLoad : public ShopBackendTest
{
protected:
    ShopLoad()
    {
        putRow(QStringLiteral("shop_items"), catalogRow("pebble_cape", "star_cape", 120));
        putRow(QStringLiteral("shop_items"), catalogRow("pebble_hat", "top_hat", 80));
        putRow(QStringLiteral("shop_items"), catalogRow("pebble_old", "old_scarf", 10, false));
        putRow(QStringLiteral("user_shop_items"),
               Json{{"user_id", adaId.toStdString()}, {"item_id", "pebble_cape"}});
        putRow(QStringLiteral("user_shop_items"),
               Json{{"user_id", kBoId.toStdString()}, {"item_id", "pebble_hat"}});
        LocalRewardGrantStore(backend.local().store())
            .apply(adaId, {{QStringLiteral("earned"), 40}}, clock.now());
        settings.setFeatureFlags(flags(PlumoraFeatureAvailability::enabled));
    }

    static PlumoraFeatureFlags flags(PlumoraFeatureAvailability tokenShop)
    {
        PlumoraFeatureFlags flags;
        flags.tokenShop = tokenShop;
        return flags;
    }
    std::size_t catalogRequests() const { return backend.requestsTo(kCatalogPath).size(); }
    bool loaded()
    {
        return waitUntil([&] { return !shop.shopLoading() && !shop.walletLoading(); });
    }
    std::vector<QString> itemIDs() const
    {
        std::vector<QString> ids;
        for (const ShopCatalogItem& item : shop.shopCatalogItems())
            ids.push_back(item.id);
        return ids;
    }

    AppSettingsModel settings{
        {.defaults = *defaults, .featureFlags = flags(PlumoraFeatureAvailability::off)}};
    std::shared_ptr<BackendClient> client = adapterClient(kShopTimeout, true);
    ShopWalletLoader wallet{
        {.clock = clock, .userState = userState, .settings = settings, .shop = shop, .walletClient = client}};
    ShopStateLoader loader{{.clock = clock,
                            .userState = userState,
                            .settings = settings,
                            .shop = shop,
                            .wallet = wallet,
                            .shopClient = client,
                            .diagnostics = &diagnostics}};
};

TEST_F(ShopLoad, ARefreshBringsWhatIsOnSaleWhatTheUserOwnsAndTheWallet)
{
    loader.refreshShopState();
    EXPECT_TRUE(shop.shopLoading());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(itemIDs(), (std::vector<QString>{QStringLiteral("pebble_cape"), QStringLiteral("pebble_hat")}))
        << "the item taken off sale is not offered";
    const ShopCatalogItem& cape = shop.shopCatalogItems().front();
    EXPECT_EQ(cape.accessoryID, u"star_cape");
    EXPECT_EQ(cape.companionID, u"pebble");
    EXPECT_EQ(cape.tokenPrice, 120);
    EXPECT_EQ(cape.variationID, std::nullopt);
    EXPECT_EQ(shop.ownedShopItemIDs(), std::set<QString>{QStringLiteral("pebble_cape")})
        << "Bo's hat is not Ada's";
    EXPECT_EQ(shop.tokenBalance(), 40);
    EXPECT_TRUE(shop.shopCatalogLoadedAtLeastOnce());
    EXPECT_FALSE(shop.shopLoadFailed());
}

TEST_F(ShopLoad, OnlyASignedInUserWithTheShopOnLoadsItAndOneLoadAtATime)
{
    using A = PlumoraFeatureAvailability;
    struct Row
    {
        const char* name;
        A tokenShop;
        bool signedIn;
        bool loads;
    };
    const Row rows[] = {
        {"the shop off", A::off, true, false},
        {"a guest", A::enabled, false, false},
        {"the shop visibly disabled", A::visibleDisabled, true, true},
        {"the shop enabled", A::enabled, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        settings.setFeatureFlags(flags(row.tokenShop));
        userState.setStateUserKey(row.signedIn ? std::optional(adaId.toUpper()) : std::nullopt);
        const std::size_t before = catalogRequests();
        loader.refreshShopState();
        EXPECT_EQ(shop.shopLoading(), row.loads);
        ASSERT_TRUE(loaded());
        EXPECT_EQ(shop.shopCatalogLoadedAtLeastOnce(), row.loads);
        EXPECT_EQ(catalogRequests(), before + (row.loads ? 1 : 0));
    }

    HeldJsonReply held;
    backend.answerNextWith("GET", kCatalogPath, held.reply());
    loader.refreshShopState();
    ASSERT_TRUE(waitUntil([&] { return catalogRequests() == 3; }));
    loader.refreshShopState();
    held.give(Json::array({catalogRow("pebble_hat", "top_hat", 80)}));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(catalogRequests(), 3u) << "a refresh while one runs does nothing";
    EXPECT_EQ(itemIDs(), std::vector<QString>{QStringLiteral("pebble_hat")});
}

TEST_F(ShopLoad, ASignOutEmptiesTheShopAndTheLoadForTheUserBeforeIsDropped)
{
    loader.refreshShopState();
    ASSERT_TRUE(loaded());
    ASSERT_FALSE(shop.ownedShopItemIDs().empty());

    HeldJsonReply adas;
    backend.answerNextWith("GET", kCatalogPath, adas.reply());
    loader.refreshShopState();
    ASSERT_TRUE(waitUntil([&] { return catalogRequests() == 2; }));
    userState.setStateUserKey(std::nullopt);
    EXPECT_TRUE(shop.shopCatalogItems().empty());
    EXPECT_TRUE(shop.ownedShopItemIDs().empty());
    EXPECT_EQ(shop.tokenBalance(), 0);
    EXPECT_FALSE(shop.shopLoading());
    EXPECT_FALSE(shop.shopCatalogLoadedAtLeastOnce());

    adas.give(Json::array({catalogRow("pebble_cape", "star_cape", 120)}));
    ASSERT_TRUE(journaled(QStringLiteral("shop_load_dropped")));
    EXPECT_EQ(backend.requestsTo(kOwnedPath).size(), 1u)
        << "the owned items are not asked for the user who left";
    EXPECT_TRUE(shop.shopCatalogItems().empty());
    EXPECT_FALSE(shop.shopCatalogLoadedAtLeastOnce());
}

struct ShopFault
{
    const char* name;
    QString path;
    ScriptedReply reply;
    Repeat repeat = Repeat::once;
};

class ShopLoadFault : public ShopLoad, public ::testing::WithParamInterface<ShopFault>
{
};

TEST_P(ShopLoadFault, FailsTheLoadKeepsTheShopItHadUntilALoadSucceeds)
{
    loader.refreshShopState();
    ASSERT_TRUE(loaded());
    const std::vector<QString> before = itemIDs();

    backend.answerNextWith("GET", GetParam().path, GetParam().reply, GetParam().repeat);
    loader.refreshShopState();
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(shop.shopLoadFailed());
    EXPECT_TRUE(shop.shopCatalogLoadedAtLeastOnce()) << "it did load once";
    EXPECT_EQ(itemIDs(), before);
    EXPECT_EQ(shop.ownedShopItemIDs(), std::set<QString>{QStringLiteral("pebble_cape")});

    if (GetParam().repeat == Repeat::once) {
        loader.refreshShopState();
        ASSERT_TRUE(loaded());
        EXPECT_FALSE(shop.shopLoadFailed());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ShopLoadFault,
    ::testing::Values(
        ShopFault{"CatalogServerError", kCatalogPath,
                  ScriptedReply::json({{"message", "database unavailable"}}, 500)},
        ShopFault{"CatalogRowWithoutPrice", kCatalogPath,
                  ScriptedReply::json(Json::array({{{"id", "x"}, {"category", "accessory"}}}))},
        ShopFault{"CatalogNotJson", kCatalogPath, ScriptedReply::text("<html>busy</html>", 200, "text/html")},
        ShopFault{"OwnedRefused", kOwnedPath, ScriptedReply::json({{"message", "permission denied"}}, 403)},
        ShopFault{"OwnedDroppedConnection", kOwnedPath, ScriptedReply::dropConnection(), Repeat::always}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
