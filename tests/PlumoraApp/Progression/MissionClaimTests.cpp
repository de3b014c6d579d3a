#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"
#include "ProgressionTestWorld.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Event = PlumoraMissionEvent;
using Feature = PlumoraV1MissionFeature;

PlumoraMissionLedgerEntry rewardedMission(const QString& id, Feature feature, qint64 goal = 1)
{
    return {.id = id, .feature = feature, .goalValue = goal, .rewardXP = 2, .rewardTokens = 10};
}

class MissionClaims : public VirtualClockTest
{
protected:
    MissionClaims()
    {
        clock.setWallTime(now);
        world.enable(&PlumoraFeatureFlags::quests);
    }

    // Today's set as given, kept by the roll-over because it starts today.
    void storeDay(std::vector<PlumoraMissionLedgerEntry> missions, std::optional<qint64> tutorialDay = 5)
    {
        PlumoraMissionLedgerState ledger;
        ledger.tutorialAnchorDate = ReferenceDate(localTime(1, 0, 0));
        ledger.dailyMissionSet =
            PlumoraDailyMissionSetState{.startOfDay = ReferenceDate(now.date().startOfDay(kAuckland)),
                                        .source = PlumoraDailyMissionSource::tutorial,
                                        .tutorialDay = tutorialDay,
                                        .allCompleteBonusXP = 4,
                                        .missions = std::move(missions),
                                        .allCompleteBonusPart = true};
        world.userState.setMissionLedgerStateByUserKey({{kAda, ledger}});
    }
    void record(const Event& event) { world.progression.recordMissionEvent(event, now, kAuckland); }
    PlumoraDailyMissionSetState day() const
    {
        return *world.userState.missionLedgerStateByUserKey().at(kAda).dailyMissionSet;
    }
    const PlumoraMissionLedgerEntry& entry(const PlumoraDailyMissionSetState& set, const QString& id) const
    {
        return *std::ranges::find(set.missions, id, &PlumoraMissionLedgerEntry::id);
    }

    const QDateTime now = localTime(5, 15);
    ProgressionTestWorld world{clock};
};

TEST_F(MissionClaims, TheEventThatReachesTheGoalClaimsWithRewardsInOrder)
{
    world.enable(&PlumoraFeatureFlags::questRewardBundle);
    world.enable(&PlumoraFeatureFlags::emberStreak);
    PlumoraMissionLedgerEntry chat = rewardedMission("chat-with-companion", Feature::companionTextChat, 3);
    chat.rewardFood = PlumoraInventoryFood::cookie;
    storeDay({chat, rewardedMission("d5-pat", Feature::patting)});

    record(Event::companionMessage(1));
    record(Event::companionMessage(1));
    EXPECT_EQ(entry(day(), "chat-with-companion").progressValue, 2);
    EXPECT_TRUE(world.order.empty());

    record(Event::companionMessage(1));
    EXPECT_TRUE(entry(day(), "chat-with-companion").claimed);
    EXPECT_EQ(world.order, (std::vector<QString>{"analytics", "xp", "tokens", "ember", "food", "care"}));
    EXPECT_EQ(world.claimsCaptured.front(), (std::array<QString, 3>{kPip, "chat-with-companion", "daily"}));
    EXPECT_EQ(world.rewards.missionTokens.front(),
              (RecordedRewards::MissionTokens{"chat-with-companion", 10, "2026-05-05"}));
    EXPECT_EQ(world.userState.inventoryFoodQuantity(PlumoraInventoryFood::cookie), 4) << "3 to start, 1 won";
    EXPECT_EQ(world.care(kPip), 75) << "a claimed mission is worth 5 care";
}

TEST_F(MissionClaims, ThePartMissionAndTheBonusFollowTheLastRequiredClaim)
{
    world.enable(&PlumoraFeatureFlags::questRewardBundle);
    world.enable(&PlumoraFeatureFlags::accessoryParts);
    PlumoraMissionLedgerEntry optionalOne = rewardedMission("d5-photo", Feature::screenshotCapture);
    optionalOne.optional = true;
    storeDay({rewardedMission("d5-chat", Feature::companionTextChat),
              rewardedMission("d5-part", Feature::collectionPartEarn), optionalOne});

    record(Event::companionMessage(1));
    const PlumoraDailyMissionSetState set = day();
    EXPECT_TRUE(entry(set, "d5-part").claimed);
    EXPECT_EQ(entry(set, "d5-part").progressValue, 1);
    EXPECT_FALSE(entry(set, "d5-photo").claimed);
    EXPECT_TRUE(set.allCompleteBonusClaimed);
    EXPECT_EQ(world.rewards.bonusTokens, (std::vector<RecordedRewards::BonusTokens>{{15, 1, "2026-05-05"}}));

    record(Event::companionMessage(1));
    EXPECT_EQ(world.rewards.bonusTokens.size(), 1u) << "the bonus is given once per day";
}

TEST_F(MissionClaims, AClaimThatRaisesTheLevelClaimsTheLevelMissionInALaterPass)
{
    PlumoraMissionLedgerEntry chat = rewardedMission("d5-chat", Feature::companionTextChat);
    chat.rewardXP = 40;
    PlumoraMissionLedgerEntry level =
        rewardedMission("reach-level-milestone", Feature::levelMilestoneGoal, 3);
    storeDay({chat, level});
    record(Event::companionMessage(1));
    EXPECT_GE(world.userState.companionProgressionState(kPip).level, 3);
    EXPECT_TRUE(entry(day(), "reach-level-milestone").claimed);
    EXPECT_TRUE(day().allCompleteBonusClaimed);
}

TEST_F(MissionClaims, WithoutTheRewardBundleClaimsStillPayXPFoodAndCare)
{
    PlumoraMissionLedgerEntry chat = rewardedMission("d5-chat", Feature::companionTextChat);
    chat.rewardFood = PlumoraInventoryFood::fish;
    storeDay({chat, rewardedMission("d5-pat", Feature::patting)});
    record(Event::companionMessage(1));
    EXPECT_EQ(world.order, (std::vector<QString>{"analytics", "xp", "food", "care"}));

    world.enable(&PlumoraFeatureFlags::questRewardBundle);
    record(Event::companionMessage(1));
    EXPECT_TRUE(world.rewards.missionTokens.empty()) << "no tokens later for a mission already claimed";
}

TEST_F(MissionClaims, TheFirstChatOfTheJourneyClaimsTheIntroduction)
{
    world.userState.setMissionLedgerStateByUserKey({});
    world.progression.recordMissionEvent(Event::companionMessage(1), localTime(1, 10), kAuckland);
    const PlumoraDailyMissionSetState set = day();
    EXPECT_EQ(set.tutorialDay, 1);
    EXPECT_TRUE(entry(set, "d1-introduce").claimed);
}

TEST_F(MissionClaims, AGuestsEventsLeaveNoTrace)
{
    world.userState.setStateUserKey(std::nullopt);
    world.progression.recordMissionEvent(Event::companionMessage(1), localTime(1, 10), kAuckland);
    EXPECT_TRUE(world.userState.missionLedgerStateByUserKey().empty());
    EXPECT_TRUE(world.order.empty());
}

TEST_F(MissionClaims, NothingIsRecordedWhileQuestsAreNotEnabled)
{
    world.enable(&PlumoraFeatureFlags::quests, PlumoraFeatureAvailability::visibleDisabled);
    storeDay({rewardedMission("d5-chat", Feature::companionTextChat)});
    record(Event::companionMessage(1));
    EXPECT_FALSE(entry(day(), "d5-chat").completed);
}

TEST_F(MissionClaims, HandingTheLedgerOutSettlesAndStoresIt)
{
    PlumoraMissionLedgerEntry atGoal = rewardedMission("d5-chat", Feature::companionTextChat);
    atGoal.progressValue = 1;
    storeDay({atGoal, rewardedMission("d5-pat", Feature::patting)});
    const PlumoraMissionLedgerState handed = world.userState.resolvedMissionLedgerState(now, kAuckland);
    EXPECT_TRUE(entry(*handed.dailyMissionSet, "d5-chat").claimed);
    EXPECT_TRUE(entry(day(), "d5-chat").claimed);
    EXPECT_EQ(world.order.front(), "analytics");
}

TEST_F(MissionClaims, ThePresentationCopyOnlyMarksItsClaims)
{
    world.enable(&PlumoraFeatureFlags::questRewardBundle);
    PlumoraMissionLedgerEntry atGoal = rewardedMission("d5-chat", Feature::companionTextChat);
    atGoal.progressValue = 1;
    atGoal.rewardFood = PlumoraInventoryFood::cake;
    storeDay({atGoal});
    const PlumoraMissionLedgerState stored = world.userState.missionLedgerStateByUserKey().at(kAda);

    const PlumoraMissionLedgerState shown = world.userState.missionLedgerPresentationState(now, kAuckland);
    EXPECT_TRUE(entry(*shown.dailyMissionSet, "d5-chat").claimed);
    EXPECT_TRUE(shown.dailyMissionSet->allCompleteBonusClaimed);
    EXPECT_TRUE(world.order.empty()) << "no analytics, XP, tokens, food or care for a copy";
    EXPECT_TRUE(world.claimsCaptured.empty());
    EXPECT_EQ(world.userState.missionLedgerStateByUserKey().at(kAda), stored);
}

class MysteryChest : public MissionClaims
{
protected:
    MysteryChest() { world.enable(&PlumoraFeatureFlags::questRewardBundle); }

    const qint64 chestDay = PlumoraQuestChestCatalog::chestsByDay().begin()->first;
    const PlumoraQuestChestReward reward = PlumoraQuestChestCatalog::chestsByDay().begin()->second;
};

TEST_F(MysteryChest, NeedsCompletedMissionsAndIsClaimedOnce)
{
    PlumoraMissionLedgerEntry fellBack = rewardedMission("raise-care-above-70", Feature::careAboveNinety, 90);
    fellBack.claimed = true;
    storeDay({fellBack}, chestDay);
    EXPECT_EQ(world.progression.claimMysteryChest(now, kAuckland), std::nullopt)
        << "claimed once, but care is below the mark now";
    EXPECT_TRUE(world.rewards.submitted.empty());

    world.setCare(kPip, 95);
    const auto granted = world.progression.claimMysteryChest(now, kAuckland);
    ASSERT_TRUE(granted);
    EXPECT_EQ(granted->tokens, reward.tokens);
    EXPECT_EQ(granted->parts, 0) << "parts only with the parts flag";
    ASSERT_EQ(world.rewards.submitted.size(), 1u);
    const auto& [grant, userKey] = world.rewards.submitted.front();
    EXPECT_EQ(grant.idempotencyKey, QStringLiteral("ember_milestone|%1").arg(chestDay));
    EXPECT_EQ(grant.event, PlumoraPendingGrant::Event::emberMilestone);
    EXPECT_EQ(grant.partDelta, std::nullopt);
    EXPECT_EQ(userKey, kAda);
    EXPECT_TRUE(day().mysteryChestClaimed.value_or(false));

    EXPECT_EQ(world.progression.claimMysteryChest(now, kAuckland), std::nullopt);
    EXPECT_EQ(world.rewards.submitted.size(), 1u);
}

TEST_F(MysteryChest, ReportsOnlyWhatItGranted)
{
    world.enable(&PlumoraFeatureFlags::questRewardBundle, PlumoraFeatureAvailability::off);
    PlumoraMissionLedgerEntry done = rewardedMission("d5-chat", Feature::companionTextChat);
    done.progressValue = 1;
    done.completed = done.claimed = true;
    storeDay({done}, chestDay);
    const auto granted = world.progression.claimMysteryChest(now, kAuckland);
    ASSERT_TRUE(granted) << "the chest was marked claimed";
    EXPECT_EQ(*granted, (PlumoraQuestChestReward{.tokens = 0, .parts = 0}));
    EXPECT_TRUE(world.rewards.submitted.empty());
}

TEST_F(MysteryChest, AnEmptyDayOffersNoChest)
{
    storeDay({}, chestDay);
    EXPECT_EQ(world.progression.claimMysteryChest(now, kAuckland), std::nullopt);
    EXPECT_FALSE(day().allCompleteBonusClaimed);
}

} // namespace
} // namespace plumora::testing
