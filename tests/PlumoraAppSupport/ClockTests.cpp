#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/RealClock.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/VirtualClockTest.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <map>

#include <gmock/gmock.h>

using namespace plumora;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

class VirtualClockOrdering : public plumora::testing::VirtualClockTest
{
};

TEST_F(VirtualClockOrdering, RunsTimersInDueOrderThenSchedulingOrder)
{
    std::vector<std::string> fired;
    clock.schedule(30ms, [&] { fired.push_back("c@30"); });
    clock.schedule(10ms, [&] { fired.push_back("a@10"); });
    clock.schedule(10ms, [&] { fired.push_back("b@10"); });
    clock.schedule(50ms, [&] { fired.push_back("d@50"); });

    advance(30ms);
    EXPECT_THAT(fired, ElementsAre("a@10", "b@10", "c@30"));
    advance(19ms);
    EXPECT_EQ(fired.size(), 3u);
    advance(1ms);
    EXPECT_EQ(fired.back(), "d@50");
}

TEST_F(VirtualClockOrdering, TimersScheduledWhileAdvancingRunInTheSameAdvanceAtTheirTime)
{
    std::vector<std::pair<std::string, Duration>> fired;
    clock.schedule(10ms, [&] {
        fired.emplace_back("first", clock.monotonicNow());
        clock.schedule(5ms, [&] { fired.emplace_back("nested", clock.monotonicNow()); });
    });
    clock.schedule(12ms, [&] { fired.emplace_back("second", clock.monotonicNow()); });

    advance(100ms);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0], std::pair(std::string("first"), Duration(10ms)));
    EXPECT_EQ(fired[1], std::pair(std::string("second"), Duration(12ms)));
    EXPECT_EQ(fired[2], std::pair(std::string("nested"), Duration(15ms)));
    EXPECT_EQ(clock.monotonicNow(), Duration(100ms));
}

TEST_F(VirtualClockOrdering, CancelledTimerNeverRunsAndCancellingTwiceIsHarmless)
{
    int runs = 0;
    const auto id = clock.schedule(10ms, [&] { ++runs; });
    clock.cancel(id);
    clock.cancel(id);
    advance(1s);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(clock.pendingTimerCount(), 0);
}

TEST_F(VirtualClockOrdering, ZeroAndNegativeDelaysRunOnTheNextAdvance)
{
    int runs = 0;
    clock.schedule(-5ms, [&] { ++runs; });
    clock.schedule(0ms, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    clock.runDue();
    EXPECT_EQ(runs, 2);
}

TEST_F(VirtualClockOrdering, WallTimeFollowsMonotonicTimeAndCanJump)
{
    const QDateTime start = clock.now();
    advance(90s);
    EXPECT_EQ(clock.now(), start.addSecs(90));
    const QDateTime jumped = QDateTime(QDate(2030, 5, 1), QTime(8, 0), Qt::UTC);
    clock.setWallTime(jumped);
    EXPECT_EQ(clock.now(), jumped);
    EXPECT_EQ(clock.monotonicNow(), Duration(90s));
}

TEST_F(VirtualClockOrdering, RepeatingTimerFiresEveryIntervalUntilStopped)
{
    ClockTimer timer(clock);
    std::vector<Duration> ticks;
    timer.startRepeating(250ms, [&] {
        ticks.push_back(clock.monotonicNow());
        if (ticks.size() == 3)
            timer.stop();
    });
    advance(2s);
    EXPECT_THAT(ticks, ElementsAre(Duration(250ms), Duration(500ms), Duration(750ms)));
    EXPECT_FALSE(timer.isActive());
}

TEST_F(VirtualClockOrdering, RestartingAOneShotTimerReplacesThePendingShot)
{
    ClockTimer timer(clock);
    std::vector<Duration> fired;
    timer.start(100ms, [&] { fired.push_back(clock.monotonicNow()); });
    advance(60ms);
    timer.start(100ms, [&] { fired.push_back(clock.monotonicNow()); });
    advance(1s);
    EXPECT_THAT(fired, ElementsAre(Duration(160ms)));
}

TEST_F(VirtualClockOrdering, DestroyedTimerNeverCallsBack)
{
    int runs = 0;
    {
        ClockTimer timer(clock);
        timer.startRepeating(10ms, [&] { ++runs; });
        advance(25ms);
    }
    advance(1s);
    EXPECT_EQ(runs, 2);
}

TEST_F(VirtualClockOrdering, TimerMayDestroyItselfFromItsCallback)
{
    auto timer = std::make_unique<ClockTimer>(clock);
    int runs = 0;
    timer->startRepeating(10ms, [&] {
        ++runs;
        timer.reset();
    });
    advance(100ms);
    EXPECT_EQ(runs, 1);
}

TEST_F(VirtualClockOrdering, SingleShotSkipsADestroyedContext)
{
    int runs = 0;
    auto kept = std::make_unique<QObject>();
    auto destroyed = std::make_unique<QObject>();
    singleShot(clock, 10ms, kept.get(), [&] { runs += 1; });
    singleShot(clock, 10ms, destroyed.get(), [&] { runs += 100; });
    destroyed.reset();
    advance(10ms);
    EXPECT_EQ(runs, 1);
}

TEST(RealClock, FiresOneShotTimersThroughTheEventLoopInOrder)
{
    RealClock clock;
    std::vector<int> fired;
    clock.schedule(30ms, [&] { fired.push_back(2); });
    clock.schedule(5ms, [&] { fired.push_back(1); });
    const auto cancelled = clock.schedule(10ms, [&] { fired.push_back(99); });
    clock.cancel(cancelled);

    EXPECT_TRUE(plumora::testing::waitUntil([&] { return fired.size() >= 2; }));
    QCoreApplication::processEvents();
    EXPECT_THAT(fired, ElementsAre(1, 2));
    EXPECT_GE(clock.monotonicNow(), Duration(30ms));
}

} // namespace

namespace plumora {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::waitUntil;

// The real clock on a boot-time source the test moves by hand, as a sleep of the computer
// would: Qt's timers stand still meanwhile, boot time does not.
// What an idle program costs is its wake-ups: only frame-length waits may not be batched.
TEST(RealClock, KeepsOnlyFrameLengthTimersPrecise)
{
    RealClock clock;
    clock.schedule(16ms, [] {});
    clock.schedule(1s, [] {});
    std::map<qint64, Qt::TimerType> types;
    for (const QAbstractEventDispatcher::TimerInfo& info :
         QAbstractEventDispatcher::instance()->registeredTimers(&clock))
        types[info.interval] = info.timerType;
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types.begin()->second, Qt::PreciseTimer);
    EXPECT_EQ(types.rbegin()->second, Qt::CoarseTimer);
    EXPECT_EQ(RealClock::timerTypeFor(RealClock::preciseTimerLimit - 1ms), Qt::PreciseTimer);
    EXPECT_EQ(RealClock::timerTypeFor(RealClock::preciseTimerLimit), Qt::CoarseTimer);
}

class RealClockAcrossSleep : public ::testing::Test
{
protected:
    Duration bootTime = 1000s;
    RealClock clock{[this] { return bootTime; }};
};

TEST_F(RealClockAcrossSleep, MonotonicTimeCountsTheSleep)
{
    EXPECT_EQ(clock.monotonicNow(), Duration::zero());
    bootTime += 2h;
    EXPECT_EQ(clock.monotonicNow(), Duration(2h));
}

TEST_F(RealClockAcrossSleep, ResumingRunsWhatFellDueDuringTheSleepInDeadlineOrder)
{
    std::vector<int> fired;
    clock.schedule(60s, [&] { fired.push_back(2); });
    clock.schedule(30s, [&] { fired.push_back(1); });
    clock.schedule(60s, [&] { fired.push_back(3); });
    clock.schedule(1h, [&] { fired.push_back(99); });
    const auto cancelled = clock.schedule(10s, [&] { fired.push_back(98); });
    clock.cancel(cancelled);

    bootTime += 90s;
    EXPECT_TRUE(fired.empty()) << "nothing runs before the resume is announced";
    clock.resumeAfterSleep();
    EXPECT_THAT(fired, ElementsAre(1, 2, 3));
}

TEST_F(RealClockAcrossSleep, ATimerNotYetDueWaitsOnlyWhatIsLeft)
{
    bool fired = false;
    clock.schedule(10s, [&] { fired = true; });
    bootTime += 10s - 20ms;
    clock.resumeAfterSleep();
    EXPECT_FALSE(fired);
    // Re-armed for the 20 ms left, not for the ten seconds Qt's timer still counts.
    EXPECT_TRUE(waitUntil([&] { return fired; }, 3s));
}

TEST_F(RealClockAcrossSleep, ACallbackRunOnResumeMayCancelAndScheduleOthers)
{
    std::vector<int> fired;
    Clock::TimerId later = 0;
    clock.schedule(5s, [&] {
        fired.push_back(1);
        clock.cancel(later);
        clock.schedule(0s, [&] { fired.push_back(3); });
    });
    later = clock.schedule(6s, [&] { fired.push_back(2); });

    bootTime += 10s;
    clock.resumeAfterSleep();
    EXPECT_THAT(fired, ElementsAre(1));
    EXPECT_TRUE(waitUntil([&] { return fired.size() == 2; }));
    EXPECT_THAT(fired, ElementsAre(1, 3));
}

// A developer's drive of the program's time: both times move on, what fell due runs, the rest
// waits only what is left after the jump.
TEST_F(RealClockAcrossSleep, AJumpAheadMovesBothTimesAndRunsWhatFellDue)
{
    std::vector<int> fired;
    clock.schedule(30s, [&] { fired.push_back(1); });
    clock.schedule(31s, [&] { fired.push_back(2); });
    const QDateTime wallBefore = clock.now();

    clock.jumpAhead(30s + 900ms);
    EXPECT_EQ(clock.monotonicNow(), Duration(30s + 900ms));
    EXPECT_GE(wallBefore.msecsTo(clock.now()), 30'900);
    EXPECT_THAT(fired, ElementsAre(1));
    EXPECT_TRUE(waitUntil([&] { return fired.size() == 2; }, 3s)) << "the later timer waited its full second";
}

// A clock of another thread follows this one: told each jump, after the timers it made due ran,
// and each wake, with no jump.
TEST_F(RealClockAcrossSleep, AFollowerIsToldEachJumpAndEachWake)
{
    std::vector<std::pair<Duration, bool>> told; // what was added, whether the due timer had run
    bool ran = false;
    clock.schedule(5s, [&] { ran = true; });
    clock.setFollower([&](Duration by) { told.emplace_back(by, ran); });

    clock.jumpAhead(6s);
    clock.resumeAfterSleep();
    EXPECT_EQ(clock.jumped(), Duration(6s));
    EXPECT_THAT(told, ElementsAre(std::pair{Duration(6s), true}, std::pair{Duration::zero(), true}));
}

} // namespace
} // namespace plumora
