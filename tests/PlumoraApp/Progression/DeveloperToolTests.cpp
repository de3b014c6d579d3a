#include "PlumoraCore/Models/PlumoraMonthlyMissionProgress.h"
#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"
#include "ProgressionTestWorld.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

#include <limits>

namespace plumora::testing {
namespace {

namespace Monthly = PlumoraMonthlyMissionProgress;

std::vector<QString> missionIDs(const PlumoraDailyMissionSetState& set)
{
    std::vector<QString> ids;
    for (const PlumoraMissionLedgerEntry& mission : set.missions)
        ids.push_back(mission.id);
    return ids;
}

std::vector<QString> claimedIDs(const PlumoraDailyMissionSetState& set)
{
    std::vector<QString> ids;
    for (const PlumoraMissionLedgerEntry& mission : set.missions)
        if (mission.claimed)
            ids.push_back(mission.id);
    return ids;
}

// An instant as Auckland's clock shows it, so a failure reads as a date.
QString aucklandTime(const QDateTime& instant)
{
    return instant.toTimeZone(kAuckland).toString(Qt::ISODate);
}

class DeveloperTools : public VirtualClockTest
{
protected:
    DeveloperTools()
    {
        clock.setWallTime(now);
        world.enable(&PlumoraFeatureFlags::quests);
    }

    PlumoraMissionLedgerState ledger() const
    {
        return world.userState.missionLedgerStateByUserKey().at(kAda);
    }
    PlumoraDailyMissionSetState day() const { return *ledger().dailyMissionSet; }

    // 09:00 in Auckland is still the day before in UTC: an anchor or day counted in UTC shows.
    const QDateTime now = localTime(5, 9);
    ProgressionTestWorld world{clock};
};

struct JumpCase
{
    const char* name;
    qint64 requested;
    qint64 built;
};

class JourneyJump : public DeveloperTools, public ::testing::WithParamInterface<JumpCase>
{
};

TEST_P(JourneyJump, BuildsTheDayWithItsFirstDayAsTheAnchor)
{
    const JumpCase& jump = GetParam();
    world.progression.devJumpToTutorialDay(jump.requested, now, kAuckland);

    const PlumoraMissionLedgerState stored = ledger();
    ASSERT_TRUE(stored.dailyMissionSet);
    EXPECT_EQ(stored.dailyMissionSet->tutorialDay, jump.built);
    const qint64 daysBack = jump.built - 1;
    ASSERT_TRUE(stored.tutorialAnchorDate);
    EXPECT_EQ(aucklandTime(stored.tutorialAnchorDate->toDateTime()),
              aucklandTime(localTime(5 - int(daysBack), 0, 0)));
    EXPECT_EQ(aucklandTime(stored.dailyMissionSet->startOfDay.toDateTime()),
              aucklandTime(localTime(5, 0, 0)));

    const std::optional<PlumoraTutorialMissionDay> catalogDay =
        PlumoraV1MissionCatalog::tutorialDay(jump.built);
    ASSERT_TRUE(catalogDay);
    std::vector<QString> catalogIDs;
    for (const PlumoraDailyMissionDefinition& mission : catalogDay->missions)
        catalogIDs.push_back(mission.id);
    EXPECT_EQ(missionIDs(*stored.dailyMissionSet), catalogIDs);
}

INSTANTIATE_TEST_SUITE_P(Days, JourneyJump,
                         ::testing::Values(JumpCase{"dayZeroIsDayOne", 0, 1},
                                           JumpCase{"aNegativeDayIsDayOne", -4, 1},
                                           JumpCase{"dayEightIsSevenDaysAfterTheAnchor", 8, 8},
                                           JumpCase{"dayFortyFiveIsTheLastDay", 45, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeveloperTools, AJumpReplacesADayInProgress)
{
    world.progression.devJumpToTutorialDay(3, now, kAuckland);
    world.progression.devForceCompleteDailyMissions(std::numeric_limits<qint64>::max(), now, kAuckland);
    ASSERT_TRUE(day().allCompleteBonusClaimed);

    world.progression.devJumpToTutorialDay(3, now, kAuckland);
    EXPECT_EQ(day().tutorialDay, 3);
    EXPECT_TRUE(claimedIDs(day()).empty()) << "day 3 starts over";
    EXPECT_FALSE(day().allCompleteBonusClaimed);
}

TEST_F(DeveloperTools, ARestartEmptiesTheGrantLedgerBeforeDayOnePaysAgain)
{
    world.enable(&PlumoraFeatureFlags::questRewardBundle);
    world.progression.devJumpToTutorialDay(4, now, kAuckland);
    world.order.clear();

    world.progression.devResetTutorialJourney(now, kAuckland);
    EXPECT_EQ(day().tutorialDay, 1);
    EXPECT_EQ(aucklandTime(ledger().tutorialAnchorDate->toDateTime()), aucklandTime(localTime(5, 0, 0)));
    ASSERT_EQ(world.rewards.grantLedgersSet.size(), 2u);
    EXPECT_EQ(world.rewards.grantLedgersSet.back(), PlumoraGrantLedgerState{});
    // Day 1's adoption is claimed by the settling, with its real rewards, after the emptying.
    ASSERT_FALSE(world.order.empty());
    EXPECT_EQ(world.order.front(), "grant ledger");
    EXPECT_EQ(claimedIDs(day()), (std::vector<QString>{"d1-adopt"}));
    ASSERT_FALSE(world.rewards.missionTokens.empty());
    EXPECT_EQ(world.rewards.missionTokens.back().missionID, "d1-adopt");
}

TEST_F(DeveloperTools, AJumpKeepsTheMonthsCountsAndSettlesTheMonth)
{
    PlumoraMissionLedgerState stored;
    stored.monthlyMissionSet = PlumoraMissionLedgerState::freshMonthlyMissionSet(
        *PlumoraV1MissionCatalog::monthlySet(2026, 5), PlumoraMonthlyMissionAvailability::currentMonth);
    Monthly::recordFriendGifts(*stored.monthlyMissionSet, 7);
    Monthly::recordMediaShared(*stored.monthlyMissionSet);
    world.userState.setMissionLedgerStateByUserKey({{kAda, stored}});

    world.progression.devJumpToTutorialDay(8, now, kAuckland);
    const PlumoraMonthlyMissionSetState month = *ledger().monthlyMissionSet;
    const auto mission = [&](const char* id) {
        const auto found =
            std::ranges::find(month.missions, QString::fromLatin1(id), &PlumoraMissionLedgerEntry::id);
        return found != month.missions.end() ? *found : PlumoraMissionLedgerEntry{};
    };
    EXPECT_EQ(mission(Monthly::theGenerousOneID).progressValue, 7);
    EXPECT_TRUE(mission(Monthly::showMeToTheWorldID).claimed);
    EXPECT_NE(std::ranges::find(world.claimsCaptured,
                                std::array<QString, 3>{kPip, Monthly::showMeToTheWorldID, "monthly"}),
              world.claimsCaptured.end());
}

TEST_F(DeveloperTools, NothingChangesWhileQuestsAreNotEnabled)
{
    world.enable(&PlumoraFeatureFlags::quests, PlumoraFeatureAvailability::visibleDisabled);
    world.progression.devJumpToTutorialDay(8, now, kAuckland);
    world.progression.devResetTutorialJourney(now, kAuckland);
    world.progression.devForceCompleteDailyMission("d1-introduce", now, kAuckland);
    world.progression.devForceCompleteDailyMissions(1, now, kAuckland);
    EXPECT_TRUE(world.userState.missionLedgerStateByUserKey().empty());
    EXPECT_TRUE(world.order.empty()) << "not even the grant ledger is emptied";
}

class ForcedMissions : public DeveloperTools
{
protected:
    // Day 1: the adoption is claimed at once; introduce, radial-menu and starter-accessory are open.
    ForcedMissions()
    {
        world.progression.devResetTutorialJourney(now, kAuckland);
        world.order.clear();
        world.claimsCaptured.clear();
    }
};

TEST_F(ForcedMissions, OneMissionIsClaimedWithItsRewards)
{
    world.progression.devForceCompleteDailyMission("d1-radial-menu", now, kAuckland);
    EXPECT_EQ(claimedIDs(day()), (std::vector<QString>{"d1-adopt", "d1-radial-menu"}));
    EXPECT_EQ(world.claimsCaptured, (std::vector<std::array<QString, 3>>{{kPip, "d1-radial-menu", "daily"}}));
    EXPECT_EQ(world.order, (std::vector<QString>{"analytics", "xp", "food", "care"}));
}

TEST_F(ForcedMissions, AnIDTheDayLacksChangesNothing)
{
    const PlumoraMissionLedgerState before = ledger();
    world.progression.devForceCompleteDailyMission("d2-nook", now, kAuckland);
    EXPECT_EQ(ledger(), before);
    EXPECT_TRUE(world.order.empty());
}

TEST_F(ForcedMissions, ALimitOfOneTwiceCompletesTheFirstTwoOpenMissionsInOrder)
{
    world.progression.devForceCompleteDailyMissions(1, now, kAuckland);
    world.progression.devForceCompleteDailyMissions(1, now, kAuckland);
    EXPECT_EQ(claimedIDs(day()), (std::vector<QString>{"d1-adopt", "d1-introduce", "d1-radial-menu"}));
    EXPECT_FALSE(day().allCompleteBonusClaimed);
}

TEST_F(ForcedMissions, ForcingEveryMissionClaimsThemAllAndGivesTheBonus)
{
    world.enable(&PlumoraFeatureFlags::questRewardBundle);
    world.progression.devForceCompleteDailyMissions(std::numeric_limits<qint64>::max(), now, kAuckland);
    EXPECT_EQ(claimedIDs(day()), missionIDs(day()));
    EXPECT_TRUE(day().allCompleteBonusClaimed);
    EXPECT_EQ(world.rewards.bonusTokens.size(), 1u);
}

} // namespace
} // namespace plumora::testing
