#include "PlumoraApp/Social/Gifts/FriendGiftAccessoryRewardPicker.h"
#include "PlumoraCompanionKit/Models/CompanionAccessoryCatalog.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <set>

namespace plumora::testing {
namespace {

CompanionAccessoryCatalog catalog()
{
    CompanionAccessoryCatalog result;
    for (int i = 0; i < 4; ++i) {
        CompanionAccessoryManifest accessory;
        accessory.id = QStringLiteral("hat_%1").arg(i);
        accessory.displayName = QStringLiteral("Hat %1").arg(i);
        if (i == 0) {
            accessory.colorVariations.push_back({.id = QStringLiteral("common"),
                                                 .displayName = QStringLiteral("Plain"),
                                                 .rarity = CompanionAccessoryRarity::common});
            accessory.colorVariations.push_back({.id = QStringLiteral("mythic"),
                                                 .displayName = QStringLiteral("Starlit"),
                                                 .rarity = CompanionAccessoryRarity::mythic});
        }
        result.accessories.push_back(accessory);
    }
    return result;
}

TEST(FriendGiftAccessoryReward, TheSameGiftAlwaysGivesTheSameAccessory)
{
    const CompanionAccessoryCatalog accessories = catalog();
    const QUuid gift = QUuid::createUuid();
    const auto first = FriendGiftAccessoryRewardPicker::randomFriendGiftAccessoryReward(
        gift, QStringLiteral("pebble"), &accessories);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, FriendGiftAccessoryRewardPicker::randomFriendGiftAccessoryReward(
                         gift, QStringLiteral("pebble"), &accessories));
    EXPECT_EQ(first->packID, QStringLiteral("pebble"));
    EXPECT_EQ(first->fallbackSymbolName, QStringLiteral("sparkles"));
}

TEST(FriendGiftAccessoryReward, GiftsSpreadOverTheCatalogAndTheRareColourComesUpLess)
{
    const CompanionAccessoryCatalog accessories = catalog();
    std::set<QString> seen;
    int common = 0;
    int mythic = 0;
    for (int i = 0; i < 400; ++i) {
        const auto reward = FriendGiftAccessoryRewardPicker::randomFriendGiftAccessoryReward(
            QUuid::createUuid(), QStringLiteral("pebble"), &accessories);
        ASSERT_TRUE(reward);
        seen.insert(reward->accessoryID);
        if (reward->accessoryID == u"hat_0")
            (reward->variationID == u"common" ? common : mythic) += 1;
        else
            EXPECT_FALSE(reward->variationID);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_GT(common, mythic);
}

TEST(FriendGiftAccessoryReward, NoPackOrNoAccessoryGivesNone)
{
    const CompanionAccessoryCatalog empty;
    const CompanionAccessoryCatalog accessories = catalog();
    EXPECT_FALSE(FriendGiftAccessoryRewardPicker::randomFriendGiftAccessoryReward(
        QUuid::createUuid(), QStringLiteral("pebble"), &empty));
    EXPECT_FALSE(FriendGiftAccessoryRewardPicker::randomFriendGiftAccessoryReward(
        QUuid::createUuid(), QStringLiteral("pebble"), nullptr));
    EXPECT_FALSE(FriendGiftAccessoryRewardPicker::randomFriendGiftAccessoryReward(QUuid::createUuid(),
                                                                                  QString(), &accessories));
}

} // namespace
} // namespace plumora::testing
