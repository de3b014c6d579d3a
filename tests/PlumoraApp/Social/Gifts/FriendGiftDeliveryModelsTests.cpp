#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryFlow.h"
#include "PlumoraApp/Social/Gifts/PlumoraFriendGiftDeliveryModels.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Phase = PlumoraFriendGiftDeliveryPhase;

TEST(FriendGiftDeliveryPhaseWords, OnlyTheFiveExactWordsMakeAPhase)
{
    const struct
    {
        const char* word;
        std::optional<Phase> phase;
    } rows[] = {{"notification", Phase::notification}, {"delivering", Phase::delivering},
                {"boxReady", Phase::boxReady},         {"revealing", Phase::revealing},
                {"completing", Phase::completing},     {"boxready", std::nullopt},
                {"box Ready", std::nullopt},           {"", std::nullopt}};
    for (const auto& row : rows) {
        EXPECT_EQ(friendGiftDeliveryPhase(QString::fromLatin1(row.word)), row.phase) << row.word;
        if (row.phase) {
            EXPECT_EQ(rawValue(*row.phase), QString::fromLatin1(row.word));
        }
    }
}

TEST(FriendGiftResumePhase, AGrantRevealsAnAcceptanceDeliversAndNeitherNotifies)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const struct
    {
        const char* name;
        std::optional<QDateTime> acceptedAt;
        std::optional<QDateTime> grantedAt;
        Phase phase;
    } rows[] = {{"granted and accepted", at, at, Phase::revealing},
                {"granted, never accepted", std::nullopt, at, Phase::revealing},
                {"accepted, not granted", at, std::nullopt, Phase::delivering},
                {"neither", std::nullopt, std::nullopt, Phase::notification}};
    for (const auto& row : rows) {
        PlumoraFriendGift gift;
        gift.acceptedAt = row.acceptedAt;
        gift.inventoryGrantedAt = row.grantedAt;
        EXPECT_EQ(friendGiftResumePhase(gift), row.phase) << row.name;
    }
}

TEST(FriendGiftAccessoryRewardValue, AnAbsentVariationIsNotAnEmptyOne)
{
    const PlumoraFriendGiftAccessoryReward reward{.packID = QStringLiteral("pebble"),
                                                  .accessoryID = QStringLiteral("star_cape"),
                                                  .accessoryDisplayName = QStringLiteral("Star Cape"),
                                                  .fallbackSymbolName = QStringLiteral("sparkles")};
    PlumoraFriendGiftAccessoryReward empty = reward;
    empty.variationID = QString();
    EXPECT_NE(reward, empty);
    EXPECT_EQ(reward, PlumoraFriendGiftAccessoryReward(reward));
}

TEST(FriendGiftRewardName, TheVariationNamesTheRewardAndNoRewardIsAnAccessory)
{
    PlumoraFriendGiftDeliveryState state;
    EXPECT_EQ(state.rewardName(), QStringLiteral("Accessory"));
    state.rewardAccessory =
        PlumoraFriendGiftAccessoryReward{.accessoryDisplayName = QStringLiteral("Star Cape")};
    EXPECT_EQ(state.rewardName(), QStringLiteral("Star Cape"));
    state.rewardAccessory->variationDisplayName = QStringLiteral("Midnight Cape");
    EXPECT_EQ(state.rewardName(), QStringLiteral("Midnight Cape"));
}

PlumoraFriendGiftActionResult opened(bool alreadyGranted, bool grantedNow, PlumoraInventoryFood food)
{
    PlumoraFriendGiftActionResult result;
    result.gift.id = QUuid::createUuid();
    result.gift.rewardFood = food;
    if (alreadyGranted)
        result.gift.inventoryGrantedAt = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    result.inventoryGranted = grantedNow;
    result.rewardOutcome = PlumoraFriendGiftRewardOutcome::duplicateTokens;
    result.rewardTokens = 15;
    return result;
}

TEST(OpenedFriendGiftResolution, AGiftGrantedBeforeComesBackUnchangedEvenWithoutANewGrant)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(5000, Qt::UTC);
    const PlumoraFriendGiftActionResult earlier = opened(true, false, PlumoraInventoryFood::apple);
    EXPECT_EQ(FriendGiftDeliveryFlow::resolveOpenedFriendGiftResult(earlier, now), earlier);
}

TEST(OpenedFriendGiftResolution, AGrantReportedNowStampsTheGiftAndKeepsTheOutcome)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(5000, Qt::UTC);
    const PlumoraFriendGiftActionResult resolved = FriendGiftDeliveryFlow::resolveOpenedFriendGiftResult(
        opened(false, true, PlumoraInventoryFood::fish), now);
    EXPECT_EQ(resolved.gift.inventoryGrantedAt, now);
    EXPECT_TRUE(resolved.inventoryGranted);
    EXPECT_EQ(resolved.rewardOutcome, PlumoraFriendGiftRewardOutcome::duplicateTokens);
    EXPECT_EQ(resolved.rewardTokens, 15);
}

TEST(OpenedFriendGiftResolution, NoGrantAtAllIsAFailureThatNamesTheFood)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(5000, Qt::UTC);
    try {
        FriendGiftDeliveryFlow::resolveOpenedFriendGiftResult(
            opened(false, false, PlumoraInventoryFood::starCandy), now);
        FAIL() << "an unconfirmed grant resolved";
    } catch (const FriendGiftOpenResolutionError& error) {
        EXPECT_EQ(error.description(),
                  QStringLiteral(
                      "Couldn't confirm Star Candy reached your inventory. Try opening the gift again."));
    }
}

} // namespace
} // namespace plumora::testing
