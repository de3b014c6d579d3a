#include "PlumoraApp/Shop/AccessoryThumbnailCache.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryCards.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "TestSupport/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Phase = PlumoraFriendGiftDeliveryPhase;

PlumoraFriendGiftDeliveryState cardDelivery(Phase phase)
{
    PlumoraFriendGiftDeliveryState d;
    d.phase = phase;
    d.gift.senderDisplayName = QStringLiteral("Maren");
    d.gift.senderCompanionName = QStringLiteral("Pip");
    d.gift.rewardFood = PlumoraInventoryFood::starCandy;
    return d;
}

TEST(FriendGiftNotificationCard, NamesTheSenderAndItsCompanionAsTheyStand)
{
    PlumoraFriendGiftDeliveryState d = cardDelivery(Phase::notification);
    EXPECT_EQ(FriendGiftDeliveryCards::notificationMessage(d), PlumoraPeerText::shown(u"Maren") + "'s " +
                                                                   PlumoraPeerText::shown(u"Pip") +
                                                                   " brought you a gift!");
    EXPECT_EQ(FriendGiftDeliveryCards::acceptLabel(d), QStringLiteral("Accept"));
    d.acceptPending = true;
    EXPECT_EQ(FriendGiftDeliveryCards::acceptLabel(d), QStringLiteral("Accepting"));
    d.gift.senderDisplayName.clear();
    EXPECT_TRUE(
        FriendGiftDeliveryCards::notificationMessage(d).startsWith(PlumoraPeerText::shown(u"") + "'s "));
}

TEST(FriendGiftRevealCard, TitlesLabelsAndSymbolsByOutcome)
{
    PlumoraFriendGiftDeliveryState food = cardDelivery(Phase::revealing);
    food.gift.inventoryGrantedAt = QDateTime::currentDateTimeUtc();
    FriendGiftDeliveryCards::Reveal r = FriendGiftDeliveryCards::reveal(food);
    EXPECT_EQ(r.label, QStringLiteral("ACCESSORY"));
    EXPECT_EQ(r.title, QStringLiteral("Star Candy"));
    EXPECT_EQ(r.symbolName, QStringLiteral("star.circle.fill"));

    PlumoraFriendGiftDeliveryState tokens = food;
    tokens.rewardOutcome = PlumoraFriendGiftRewardOutcome::duplicateTokens;
    tokens.rewardTokens = 25;
    r = FriendGiftDeliveryCards::reveal(tokens);
    EXPECT_EQ(r.label, QStringLiteral("DUPLICATE!"));
    EXPECT_EQ(r.title, QStringLiteral("+25 tokens"));
    EXPECT_TRUE(r.tokens);

    PlumoraFriendGiftDeliveryState accessory = food;
    accessory.rewardOutcome = PlumoraFriendGiftRewardOutcome::accessory;
    accessory.rewardAccessory =
        PlumoraFriendGiftAccessoryReward{.packID = QStringLiteral("tansy"),
                                         .accessoryID = QStringLiteral("beret"),
                                         .accessoryDisplayName = QStringLiteral("Beret"),
                                         .fallbackSymbolName = QStringLiteral("sparkles")};
    r = FriendGiftDeliveryCards::reveal(accessory);
    EXPECT_EQ(r.title, QStringLiteral("Beret")) << "no variation name: the accessory's";
    EXPECT_EQ(r.symbolName, QStringLiteral("sparkles"));
}

TEST(FriendGiftRevealCard, TheFinishButtonFollowsTheOpeningAndTheClose)
{
    struct Case
    {
        Phase phase;
        bool opened;
        bool openPending;
        const char* text;
        bool busy;
        bool enabled;
    };
    const Case cases[] = {
        {Phase::revealing, false, true, "Opening", true, false},
        {Phase::revealing, false, false, "Done", false, false},
        {Phase::revealing, true, false, "Done", false, true},
        {Phase::completing, true, false, "Closing", true, false},
    };
    for (const Case& c : cases) {
        PlumoraFriendGiftDeliveryState d = cardDelivery(c.phase);
        if (c.opened)
            d.gift.inventoryGrantedAt = QDateTime::currentDateTimeUtc();
        d.boxOpenPending = c.openPending;
        const FriendGiftDeliveryCards::Reveal r = FriendGiftDeliveryCards::reveal(d);
        EXPECT_EQ(r.finishText, QString::fromLatin1(c.text));
        EXPECT_EQ(r.finishBusy, c.busy) << c.text;
        EXPECT_EQ(r.finishEnabled, c.enabled) << c.text;
        EXPECT_EQ(r.opened, c.opened);
    }
}

CompanionPack packAt(const QString& folder)
{
    CompanionPackManifest manifest;
    manifest.id = QStringLiteral("tansy");
    return CompanionPack(manifest, CompanionPackSource::bundled, QUrl::fromLocalFile(folder));
}

TEST(FriendGiftRewardIcons, AMissingIconIsLookedForOnceAndIDsNeverLeaveTheIconsFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("accessory-icons")));
    QFile icon(folder.filePath(QStringLiteral("accessory-icons/beret--red.png")));
    ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
    icon.write("png");
    icon.close();
    const CompanionPack pack = packAt(folder.path());
    AccessoryThumbnailCache& icons = AccessoryThumbnailCache::shared();

    EXPECT_EQ(icons.rememberedFile(pack, QStringLiteral("beret"), QStringLiteral("red")), icon.fileName());
    const int before = icons.fileLookups();
    EXPECT_FALSE(icons.rememberedFile(pack, QStringLiteral("beret"), QStringLiteral("blue")));
    EXPECT_FALSE(icons.rememberedFile(pack, QStringLiteral("beret"), QStringLiteral("blue")));
    EXPECT_EQ(icons.fileLookups(), before + 1);

    EXPECT_FALSE(icons.rememberedFile(pack, QStringLiteral(".."), QStringLiteral("red")));
    EXPECT_FALSE(
        icons.rememberedFile(pack, QStringLiteral("../accessory-icons/beret"), QStringLiteral("red")));
    EXPECT_EQ(icons.fileLookups(), before + 1) << "an ID with .. never reaches the disk";
}

} // namespace
} // namespace plumora::testing
