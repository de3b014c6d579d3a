// What the inventory page decides without a view: the accessories tab's content and sections,
// the tiles' looks, the thumbnails, the food cards and the collection cards' values.
#include "PlumoraApp/Menu/Pages/Inventory/AccessoryTileLook.h"
#include "PlumoraApp/Menu/Pages/Inventory/CollectionCardValues.h"
#include "PlumoraApp/Menu/Pages/Inventory/DeferredThumbnail.h"
#include "PlumoraApp/Menu/Pages/Inventory/InventoryAccessorySections.h"
#include "PlumoraApp/Menu/Pages/Inventory/InventoryFoodCards.h"
#include "PlumoraApp/Shop/AccessoryThumbnailCache.h"
#include "PlumoraApp/Shop/WardrobeFixture.h"
#include "TestSupport/QtPrinters.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Availability = PlumoraFeatureAvailability;

CompanionAccessoryManifest accessory(const QString& id, const QString& slot)
{
    return {.id = id,
            .displayName = id,
            .slot = slot,
            .disabledWearableType = {},
            .disabledSlots = {},
            .colorVariations = {}};
}

// The wardrobe pack's files, copied so that a test may change them.
void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            copyFolder(entry.filePath(), to + u'/' + entry.fileName());
        else
            QFile::copy(entry.filePath(), to + u'/' + entry.fileName());
    }
}

QStringList idsOf(const std::vector<CompanionAccessoryManifest>& accessories)
{
    QStringList ids;
    for (const auto& each : accessories)
        ids.append(each.id);
    return ids;
}

TEST(InventoryAccessoriesContent, FirstMatchWins)
{
    struct Row
    {
        const char* name;
        bool hasAccessories, pending, owned;
        InventoryAccessoriesContent expected;
    };
    const Row rows[] = {
        {"no wardrobe, whatever the shop", false, true, true, InventoryAccessoriesContent::emptyWardrobe},
        {"waiting for the shop", true, true, true, InventoryAccessoriesContent::loading},
        {"something to wear", true, false, true, InventoryAccessoriesContent::grid},
        {"nothing owned", true, false, false, InventoryAccessoriesContent::noneOwned},
    };
    for (const Row& row : rows)
        EXPECT_EQ(inventoryAccessoriesContent(row.hasAccessories, row.pending, row.owned), row.expected)
            << row.name;
}

TEST(InventoryAccessoriesContent, TheLoadingLineWaitsOnlyForASignedInUsersFirstShopLoad)
{
    struct Row
    {
        const char* name;
        Availability shop;
        bool signedIn, loaded, failed, pending;
    };
    const Row rows[] = {
        {"first load of a signed-in user", Availability::enabled, true, false, false, true},
        {"a shop shown but disabled still loads", Availability::visibleDisabled, true, false, false, true},
        {"the shop off", Availability::off, true, false, false, false},
        {"a guest", Availability::enabled, false, false, false, false},
        {"loaded once", Availability::enabled, true, true, false, false},
        {"the load failed", Availability::enabled, true, false, true, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(accessoryGatingPending(row.shop, row.signedIn, row.loaded, row.failed), row.pending)
            << row.name;
    EXPECT_EQ(noneOwnedSubtitle(Availability::off), "Accessories will appear here.");
    EXPECT_EQ(noneOwnedSubtitle(Availability::visibleDisabled), "Head on to the shop!");
}

class InventorySections : public ::testing::Test
{
protected:
    InventorySections()
    {
        catalog.slots_ = {{"head", "Hats"}, {"neck", "Scarves"}, {"feet", "Shoes"}};
        for (const char* id : {"a", "b", "c", "d", "e", "f"})
            catalog.accessories.push_back(accessory(id, "head"));
        catalog.accessories.push_back(accessory("scarf", "neck"));
        catalog.accessories.push_back(accessory("cape", "back"));
    }
    std::vector<InventoryAccessorySection> sections(const std::set<QString>& worn,
                                                    const std::set<QString>& locked = {}) const
    {
        return inventoryAccessorySections(catalog, "mochi", worn,
                                          [&](const auto& each) { return !locked.contains(each.id); });
    }

    CompanionAccessoryCatalog catalog;
};

TEST_F(InventorySections, WornComeFirstInCatalogOrderAndNeverTwice)
{
    const auto result = sections({"e", "a", "scarf", "cape"});
    ASSERT_EQ(result.size(), 2u) << "the scarves have nothing left and the shoes nothing at all";
    EXPECT_EQ(result[0].heading, "Currently wearing");
    EXPECT_EQ(idsOf(result[0].accessories), (QStringList{"a", "e", "scarf", "cape"}))
        << "an accessory of no catalog slot shows only while worn";
    EXPECT_EQ(result[1].heading, "Hats");
    EXPECT_EQ(result[1].accessories.size(), 4u);
    for (const QString& id : idsOf(result[1].accessories))
        EXPECT_FALSE(id == "a" || id == "e") << id.toStdString();
}

TEST_F(InventorySections, LockedAccessoriesShowNowhereAndNothingWornShowsNoHeading)
{
    const auto result = sections({"a"}, {"a", "scarf"});
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].heading, "Hats");
    EXPECT_EQ(result[0].accessories.size(), 5u);
}

TEST_F(InventorySections, ASlotsOrderIsShuffledTheSameWayEveryTime)
{
    const QStringList hats = idsOf(randomisedAccessories(catalog, "head", "mochi"));
    EXPECT_EQ(hats, idsOf(randomisedAccessories(catalog, "head", "mochi")));
    EXPECT_NE(hats, (QStringList{"a", "b", "c", "d", "e", "f"}));
    // Pinned (worked out apart from this code): the order survives restarts and machines.
    EXPECT_EQ(hats, (QStringList{"c", "e", "a", "d", "f", "b"}));
    EXPECT_NE(hats, idsOf(randomisedAccessories(catalog, "head", "tansy"))) << "another pack, another order";
    EXPECT_EQ(idsOf(randomisedAccessories(catalog, "neck", "mochi")), QStringList{"scarf"});
}

TEST(AccessoryTileLook, DotRowsSplitFromSevenVariations)
{
    struct Row
    {
        int variations;
        std::vector<int> rows;
    };
    const Row rows[] = {{0, {}}, {1, {}}, {2, {2}}, {6, {6}}, {7, {4, 3}}, {8, {4, 4}}, {9, {5, 4}}};
    for (const Row& row : rows)
        EXPECT_EQ(AccessoryTileLook::dotRowLengths(row.variations), row.rows) << row.variations;
}

TEST(AccessoryTileLook, TintsByRarityAndKeysHoverByPack)
{
    EXPECT_EQ(AccessoryTileLook::haloColor(std::nullopt),
              AccessoryTileLook::haloColor(CompanionAccessoryRarity::common));
    EXPECT_EQ(AccessoryTileLook::haloColor(CompanionAccessoryRarity::mythic),
              QColor::fromRgbF(0.96f, 0.55f, 0.20f));
    EXPECT_NE(AccessoryTileLook::hoverKey("mochi", "hat"), AccessoryTileLook::hoverKey("tansy", "hat"));
    EXPECT_EQ(AccessoryTileLook::hoverKey("mochi", "hat"), "catalog-accessory-mochi-hat");
    EXPECT_EQ(AccessoryTileLook::swatchColor("nope"), QColor::fromRgbF(1, 1, 1, 0.5f));
}

class Thumbnails : public ::testing::Test
{
protected:
    // A copy of the wardrobe pack the test may change.
    Thumbnails()
    {
        copyFolder(fixturePath("packs/wardrobe"), folder());
        pack.emplace(fixturePack(folder()));
    }
    QString folder() const { return dir.path() + "/wardrobe"; }

    QTemporaryDir dir;
    std::optional<CompanionPack> pack;
    AccessoryThumbnailCache cache;
};

TEST_F(Thumbnails, DecodesOnceAndServesFromMemory)
{
    const auto red = cache.thumbnail(*pack, "hat", "red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->size(), QSize(8, 8));
    QFile::remove(folder() + "/accessory-icons/hat--red.png");
    EXPECT_TRUE(cache.thumbnail(*pack, "hat", "red")) << "a cached picture is not reloaded";
    EXPECT_GT(cache.cachedBytes(), 0);
}

TEST_F(Thumbnails, AMissOrABrokenFileIsLookedForAgain)
{
    EXPECT_FALSE(cache.thumbnail(*pack, "crown", "gold")) << "not a picture";
    EXPECT_FALSE(cache.thumbnail(*pack, "scarf", "blue"));
    EXPECT_EQ(cache.cachedBytes(), 0);
    QFile::copy(folder() + "/accessory-icons/scarf--green.png",
                folder() + "/accessory-icons/scarf--blue.png");
    EXPECT_TRUE(cache.thumbnail(*pack, "scarf", "blue")) << "found once the file exists";
}

TEST_F(Thumbnails, RefusesIdsThatNameAnotherFolder)
{
    QFile::copy(folder() + "/accessory-icons/hat--red.png", dir.path() + "/secret--x.png");
    for (const auto& [accessoryID, variationID] : std::vector<std::pair<QString, QString>>{
             {"../../secret", "x"}, {"hat", "red/../../../secret--x"}, {"..\\secret", "x"}, {"", "red"}})
        EXPECT_FALSE(cache.thumbnail(*pack, accessoryID, variationID)) << accessoryID.toStdString();
}

TEST_F(Thumbnails, TwoPacksSharingIdsKeepTheirOwnPictures)
{
    copyFolder(folder(), dir.path() + "/twin");
    QFile::remove(dir.path() + "/twin/accessory-icons/hat--red.png");
    QFile::copy(dir.path() + "/twin/accessory-icons/scarf--green.png",
                dir.path() + "/twin/accessory-icons/hat--red.png");
    const CompanionPack twin = fixturePack(dir.path() + "/twin");
    EXPECT_EQ(cache.thumbnail(*pack, "hat", "red")->size(), QSize(8, 8));
    EXPECT_EQ(cache.thumbnail(twin, "hat", "red")->size(), QSize(16, 8));
}

TEST_F(Thumbnails, APictureBeyondTheBudgetIsShownButNotKept)
{
    AccessoryThumbnailCache tiny(16);
    EXPECT_TRUE(tiny.thumbnail(*pack, "hat", "red"));
    EXPECT_EQ(tiny.cachedBytes(), 0);
}

TEST(DeferredThumbnail, DecodesOnTheFirstAskAndOnlyOnce)
{
    int decodes = 0;
    const DeferredThumbnail thumbnail([&] {
        ++decodes;
        QImage picture(2, 2, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        return picture;
    });
    EXPECT_EQ(decodes, 0) << "made with the tile";
    EXPECT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.image().size(), QSize(2, 2));
    EXPECT_EQ(decodes, 1);
    EXPECT_TRUE(DeferredThumbnail().isNull());
    EXPECT_TRUE(DeferredThumbnail([] { return QImage(); }).isNull()) << "a file that does not decode";
}

TEST(InventoryFoodCards, SixCardsInOrderAndAnEmptyOneIsOut)
{
    const auto cards = inventoryFoodCards([](PlumoraInventoryFood food) {
        return food == PlumoraInventoryFood::apple ? 0 : PlumoraInventoryFoods::defaultCount(food);
    });
    ASSERT_EQ(cards.size(), 6u);
    QStringList names;
    for (const auto& card : cards)
        names.append(card.name);
    EXPECT_EQ(names, (QStringList{"Apple", "Cookie", "Fish", "Cake", "Carrot", "Star Candy"}));
    EXPECT_TRUE(cards[0].empty);
    EXPECT_EQ(cards[0].countText, "x0");
    EXPECT_EQ(cards[0].badgeTitle, "Out");
    EXPECT_EQ(cards[4].countText, "x12");
    EXPECT_EQ(cards[4].badgeTitle, "Feed");
    EXPECT_EQ(cards[1].symbol, "birthday.cake") << "the cookie shows the cake symbol";
}

TEST(CollectionCardValues, CountsAreNoneBeforeTheFirstPartThenHeldBetweenOneAndTheRequirement)
{
    using namespace CollectionCardValues;
    struct Row
    {
        const char* name;
        std::map<QString, qint64> parts;
        std::set<QString> completed;
        int required;
        int shown;
    };
    const Row rows[] = {
        {"a started accessory with no part yet shows one", {{"hat", 0}}, {}, 5, 1},
        {"an accessory never started shows none", {}, {}, 5, 0},
        {"owned beyond the requirement", {{"hat", 9}}, {}, 5, 5},
        {"completed whatever the parts say", {{"hat", 2}}, {"hat"}, 5, 5},
        {"a one-part accessory", {{"hat", 0}}, {}, 1, 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(partsCollected("hat", row.required, row.parts, row.completed), row.shown) << row.name;

    EXPECT_TRUE(offersCompletion(4, 5));
    EXPECT_FALSE(offersCompletion(3, 5));
    EXPECT_FALSE(offersCompletion(0, 5)) << "the price buys the last part only";
    EXPECT_FALSE(offersCompletion(5, 5));
    EXPECT_FALSE(offersCompletion(1, 1)) << "one part required and one shown is complete";
}

TEST(CollectionCardValues, PendingSpendsCountAgainstTheBalance)
{
    using namespace CollectionCardValues;
    EXPECT_TRUE(canAffordCompletion(40, 0));
    EXPECT_FALSE(canAffordCompletion(45, -40));
    EXPECT_FALSE(canAffordCompletion(39, 0));
}

} // namespace
} // namespace plumora::testing
