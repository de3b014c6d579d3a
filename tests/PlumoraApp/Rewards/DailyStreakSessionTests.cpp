#include "PlumoraApp/Rewards/RewardsKeys.h"
#include "PlumoraAppSupport/Json.h"
#include "RewardsTestWorld.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

struct ResolveCase
{
    const char* name;
    PlumoraDailyStreakState before;
    PlumoraDailyStreakState after;
};

class DailyStreakResolve : public ::testing::TestWithParam<ResolveCase>
{
};

// Active at noon of 2026-05-05 in Auckland.
TEST_P(DailyStreakResolve, GivesTheRunAfterTodaysActivity)
{
    const ResolveCase& row = GetParam();
    EXPECT_EQ(row.before.resolved(localNoon(5), kAuckland), row.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DailyStreakResolve,
    ::testing::Values(ResolveCase{"firstActivity", {0, std::nullopt}, {1, "2026-05-05"}},
                      ResolveCase{"yesterdayExtends", {4, "2026-05-04"}, {5, "2026-05-05"}},
                      ResolveCase{"aGapStartsAgain", {4, "2026-05-03"}, {1, "2026-05-05"}},
                      ResolveCase{"aLaterDayAfterTheClockWentBack", {4, "2026-05-06"}, {1, "2026-05-05"}},
                      ResolveCase{"sameDayUnchanged", {4, "2026-05-05"}, {4, "2026-05-05"}}),
    [](const auto& info) { return std::string(info.param.name); });

class DailyStreak : public VirtualClockTest
{
protected:
    RewardsTestWorld world{clock};
};

TEST_F(DailyStreak, TheSameDayWritesNothingAfterTheFirst)
{
    world.streak->recordAppActive(localNoon(5));
    QSignalSpy changes(world.streak.get(), &DailyStreakSession::stateByUserKeyChanged);
    world.streak->recordAppActive(localNoon(5).addSecs(3600));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(world.streak->count(), 1);
    world.defaults->flush();
    world.reload();
    EXPECT_EQ(world.streak->count(), 1);
}

TEST_F(DailyStreak, TodayIsRecordedOnTheUsersOwnCalendar)
{
    // 2026-01-01 12:00 UTC is already the 2nd in Auckland.
    world.streak->recordAppActive(clock.now());
    EXPECT_EQ(world.streak->stateByUserKey().at(kAda).lastActiveLocalDayKey, "2026-01-02");
    EXPECT_TRUE(world.streak->isTodayRecorded());
    clock.advance(std::chrono::hours(24));
    EXPECT_FALSE(world.streak->isTodayRecorded());
    EXPECT_EQ(world.streak->count(), 1) << "not lowered on reading";
}

TEST_F(DailyStreak, AGuestHasNoStreak)
{
    world.signIn(std::nullopt);
    world.streak->recordAppActive(clock.now());
    EXPECT_EQ(world.streak->count(), 0);
    EXPECT_FALSE(world.streak->isTodayRecorded());
    EXPECT_FALSE(world.defaults->json(RewardsKeys::dailyStreakState));
}

} // namespace
} // namespace plumora::testing
