// The shared waits: bounded by the wall clock, paced by the monotonic one, decided by one last
// test at the deadline.

#include "PlumoraApp/Automation/AutomationWaits.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include <QObject>

#include <gtest/gtest.h>

#include <optional>

namespace plumora {
namespace {

using namespace std::chrono_literals;

class Waits : public ::testing::Test
{
protected:
    // Starts the wait and answers once it has returned (the clock is advanced by the caller).
    void start(double timeout, Duration poll, std::function<bool()> condition)
    {
        startTask(clock, &owner, QStringLiteral("wait"),
                  [this, timeout, poll, condition = std::move(condition)](TaskContext task) -> QCoro::Task<> {
                      result = co_await waitForAutomationCondition(task, timeout, poll, [&] {
                          ++tests;
                          return condition();
                      });
                  });
    }
    double elapsedSeconds() const { return toSeconds(clock.monotonicNow() - began); }

    VirtualClock clock;
    QObject owner;
    Duration began = clock.monotonicNow();
    std::optional<bool> result;
    int tests = 0;
};

TEST_F(Waits, AConditionAlreadyTrueAnswersAtOnceWithoutSleeping)
{
    start(4, 80ms, [] { return true; });
    EXPECT_EQ(result, true);
    EXPECT_EQ(tests, 1);
}

TEST_F(Waits, AZeroTimeOutTestsExactlyOnce)
{
    for (const bool holds : {false, true}) {
        result.reset();
        tests = 0;
        start(0, 80ms, [holds] { return holds; });
        EXPECT_EQ(result, holds);
        EXPECT_EQ(tests, 1);
    }
}

TEST_F(Waits, AChangeDuringTheLastSleepStillCounts)
{
    // Tests at 0, 80 and 160 ms; the sleep from 160 ms ends past the 200 ms deadline, and the
    // condition turned true at 210 ms, during that sleep.
    start(0.2, 80ms, [this] { return elapsedSeconds() >= 0.21; });
    clock.advance(300ms);
    EXPECT_EQ(result, true);
    EXPECT_EQ(tests, 4);
}

TEST_F(Waits, AConditionThatStaysFalseEndsAtItsDeadlineAfterAboutFiftyTests)
{
    start(4, 80ms, [] { return false; });
    clock.advance(3900ms);
    EXPECT_FALSE(result) << "answered before the deadline";
    clock.advance(200ms);
    ASSERT_EQ(result, false);
    EXPECT_GE(tests, 50);
    EXPECT_LE(tests, 52);
}

TEST_F(Waits, ACancelledTaskEndsWithOneLastTestInsteadOfSpinning)
{
    bool holds = false;
    const TaskHandle handle =
        startTask(clock, &owner, QStringLiteral("wait"), [&](TaskContext task) -> QCoro::Task<> {
            result = co_await waitForAutomationCondition(task, 4, 80ms, [&] {
                ++tests;
                return holds;
            });
        });
    holds = true;
    handle.cancel();
    EXPECT_EQ(result, true);
    EXPECT_EQ(tests, 2);
}

} // namespace
} // namespace plumora
