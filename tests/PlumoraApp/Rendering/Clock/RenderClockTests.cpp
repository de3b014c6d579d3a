#include "PlumoraApp/Rendering/Clock/RenderClock.h"
#include "PlumoraApp/Rendering/Clock/RenderClockReference.h"
#include "PlumoraApp/Rendering/Clock/RenderClockTestStage.h"
#include "PlumoraApp/Rendering/Clock/RenderFrameSource.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/VirtualClockTest.h"

#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace plumora;
using namespace std::chrono_literals;

namespace {

constexpr Duration kRefresh = std::chrono::nanoseconds(16'666'666); // 60 Hz

// A render clock over a 60 Hz timer source on the virtual clock, with a stage whose liveness
// the test sets.
class RenderClockTest : public plumora::testing::VirtualClockTest
{
protected:
    RenderClockTest()
    {
        QObject::connect(&renderClock, &RenderClock::ticked, [this] { ++ticks; });
    }

    plumora::testing::RenderClockTestStage stage;
    int ticks = 0;
    RenderClock renderClock{{.clock = clock, .stage = stage}};

    void startOnTimer() { renderClock.start(std::make_unique<TimerFrameSource>(clock, kRefresh)); }
    // Ticks counted over `span`, from now.
    int ticksDuring(Duration span)
    {
        const int before = ticks;
        advance(span);
        return ticks - before;
    }
};

TEST_F(RenderClockTest, NewClockStartedOnLiveStageWaitsForItsFirstHeartbeat)
{
    stage.live = true;
    startOnTimer();
    EXPECT_FALSE(renderClock.isLive());
    EXPECT_EQ(ticksDuring(249ms), 0);
    advance(1ms);
    EXPECT_TRUE(renderClock.isLive());
    EXPECT_EQ(ticksDuring(1s), 60);
}

TEST_F(RenderClockTest, RestingStageGetsNoTicksOnlyHeartbeats)
{
    startOnTimer();
    EXPECT_EQ(ticksDuring(5s), 0);
    // One heartbeat timer and a paused source: nothing else wakes.
    EXPECT_EQ(clock.pendingTimerCount(), 1);
    EXPECT_EQ(clock.nextDueIn(), std::optional<Duration>(RenderClock::heartbeatInterval));
}

TEST_F(RenderClockTest, FollowsTheStageAtEachHeartbeat)
{
    startOnTimer();
    advance(250ms);
    stage.live = true;
    EXPECT_EQ(ticksDuring(249ms), 0) << "still paused until the next heartbeat";
    advance(1ms);
    EXPECT_GT(ticksDuring(500ms), 0);
    stage.live = false;
    advance(250ms);
    EXPECT_EQ(ticksDuring(2s), 0);
}

TEST_F(RenderClockTest, TicksNeverExceedTheRefreshRate)
{
    stage.live = true;
    startOnTimer();
    advance(250ms);
    for (int second = 0; second < 3; ++second)
        EXPECT_LE(ticksDuring(1s), 60);
}

TEST_F(RenderClockTest, StartingTwiceKeepsOneHeartbeatAndOneSource)
{
    stage.live = true;
    startOnTimer();
    advance(250ms);
    startOnTimer();
    // The new source follows the live flag at once; the old one is gone.
    EXPECT_EQ(ticksDuring(1s), 60);
    stage.live = false;
    advance(250ms);
    EXPECT_EQ(clock.pendingTimerCount(), 1);
}

TEST_F(RenderClockTest, StoppedClockLeavesNoTimersAndRestartsWithItsLastLiveFlag)
{
    stage.live = true;
    startOnTimer();
    advance(250ms);
    renderClock.stop();
    EXPECT_EQ(clock.pendingTimerCount(), 0);
    EXPECT_EQ(ticksDuring(1s), 0);
    EXPECT_TRUE(renderClock.isLive());

    startOnTimer();
    EXPECT_EQ(ticksDuring(100ms), 6) << "live straight away, before any heartbeat";
}

TEST_F(RenderClockTest, StopOnANewClockDoesNothing)
{
    renderClock.stop();
    EXPECT_FALSE(renderClock.isHeartbeatRunning());
    EXPECT_EQ(clock.pendingTimerCount(), 0);
}

TEST_F(RenderClockTest, FallbackIsIgnoredWhileAFrameSourceIsAttached)
{
    startOnTimer();
    renderClock.startFallback(kRefresh);
    EXPECT_FALSE(renderClock.isFallbackRunning());
}

TEST_F(RenderClockTest, StartingOnFramesEndsTheFallback)
{
    stage.live = true;
    renderClock.startFallback(kRefresh);
    EXPECT_TRUE(renderClock.isFallbackRunning());
    startOnTimer();
    EXPECT_FALSE(renderClock.isFallbackRunning());
    EXPECT_EQ(ticksDuring(250ms), 0) << "the new source waits for the heartbeat";
}

TEST_F(RenderClockTest, FallbackTicksAtTheFrameIntervalWhileLive)
{
    stage.live = true;
    renderClock.startFallback(kRefresh);
    EXPECT_EQ(ticksDuring(1s), 60);
    EXPECT_FALSE(renderClock.isHeartbeatRunning());
}

TEST_F(RenderClockTest, FallbackDecidesEachTickByTheStageBeforeItsWait)
{
    renderClock.startFallback(kRefresh);
    advance(100ms);
    stage.live = true;
    // The current quarter-second wait began at rest: it ends without a tick.
    EXPECT_EQ(ticksDuring(150ms), 0);
    EXPECT_EQ(ticksDuring(kRefresh), 1);

    stage.live = false;
    // The wait that began live still ticks once.
    EXPECT_EQ(ticksDuring(kRefresh), 1);
    EXPECT_EQ(ticksDuring(1s), 0);
}

TEST_F(RenderClockTest, AWakeTicksFromTheNextRefreshUntilTheHeartbeatFindsTheStageAtRest)
{
    startOnTimer();
    advance(260ms);
    ASSERT_FALSE(renderClock.isLive());
    renderClock.wake();
    EXPECT_TRUE(renderClock.isLive());
    // The next heartbeat is 240 ms away; the frames run until it looks again.
    EXPECT_GE(ticksDuring(200ms), 11);
    advance(40ms);
    EXPECT_FALSE(renderClock.isLive());
    EXPECT_EQ(ticksDuring(1s), 0);
}

// An empty stage (no companion, no look) costs no heartbeat; a wake brings the heartbeat back.
TEST_F(RenderClockTest, AStageThatMayRestDeeplyStopsTheHeartbeatUntilAWake)
{
    stage.restsDeeply = true;
    startOnTimer();
    advance(250ms);
    EXPECT_FALSE(renderClock.isHeartbeatRunning());
    EXPECT_EQ(clock.pendingTimerCount(), 0);
    EXPECT_EQ(ticksDuring(5s), 0);

    stage.restsDeeply = false;
    stage.live = true;
    renderClock.wake();
    EXPECT_TRUE(renderClock.isHeartbeatRunning());
    EXPECT_GT(ticksDuring(1s), 0);
    stage.live = false;
    advance(250ms);
    EXPECT_TRUE(renderClock.isHeartbeatRunning()) << "a stage that may not rest deeply keeps its heartbeat";
}

TEST_F(RenderClockTest, AWakeCutsTheRestingFallbackWaitShort)
{
    renderClock.startFallback(kRefresh);
    advance(100ms);
    renderClock.wake();
    EXPECT_EQ(ticksDuring(kRefresh), 1) << "not after the rest of the quarter-second wait";
    // The stage still rests: the fallback goes back to its quarter-second looks.
    EXPECT_EQ(ticksDuring(1s), 0);
}

TEST_F(RenderClockTest, TickThatStopsTheClockEndsTheFallback)
{
    stage.live = true;
    RenderClock stopping({.clock = clock, .stage = stage});
    QObject::connect(&stopping, &RenderClock::ticked, [&] {
        ++ticks;
        stopping.stop();
    });
    stopping.startFallback(kRefresh);
    advance(1s);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(stopping.isFallbackRunning());
}

TEST_F(RenderClockTest, TickThatReplacesTheSourceIsSafe)
{
    stage.live = true;
    int replacements = 0;
    RenderClock replacing({.clock = clock, .stage = stage});
    QObject::connect(&replacing, &RenderClock::ticked, [&] {
        if (++replacements <= 3)
            replacing.start(std::make_unique<TimerFrameSource>(clock, kRefresh));
    });
    replacing.start(std::make_unique<TimerFrameSource>(clock, kRefresh));
    advance(1s);
    EXPECT_GT(replacements, 3);
}

// The overlay window's frames on the virtual clock, drawn offscreen by the software scene graph.
class WindowFramesTest : public plumora::testing::VirtualClockTest
{
protected:
    WindowFramesTest()
    {
        window.resize(64, 64);
        window.show();
        QObject::connect(&window, &QQuickWindow::frameSwapped, [this] { ++swaps; });
        // The pictures of a newly shown window (exposure, first layout) are none of the source's
        // doing: wait for the first, then until a stretch passes without another.
        EXPECT_TRUE(plumora::testing::waitUntil([this] { return swaps > 0; }));
        for (int settled = -1; settled != swaps;) {
            settled = swaps;
            plumora::testing::waitUntil([] { return false; }, std::chrono::milliseconds(150));
        }
        QObject::connect(&frames, &RenderFrameSource::frame, [this] {
            ++ticks;
            if (changesPicture)
                window.setColor(ticks % 2 ? Qt::red : Qt::blue);
        });
    }

    // One refresh interval on the virtual clock, then the real event loop long enough for a
    // picture the window was asked for to be drawn.
    void refresh()
    {
        advance(refreshInterval(window.screen()));
        plumora::testing::waitUntil([] { return false; }, std::chrono::milliseconds(40));
    }

    QQuickWindow window;
    WindowFrameSource frames{&window, clock};
    int swaps = 0;
    int ticks = 0;
    bool changesPicture = false;
};

// A live stage whose ticks move nothing on screen (a figure breathing on its own clock) must not
// redraw the whole window at the display rate; the ticks go on without pictures.
TEST_F(WindowFramesTest, TicksThatChangeNothingDrawNoPicture)
{
    const int swapsBefore = swaps;
    frames.setActive(true);
    for (int i = 0; i < 6; ++i)
        refresh();
    EXPECT_GE(ticks, 6);
    EXPECT_EQ(swaps, swapsBefore);
}

TEST_F(WindowFramesTest, ATickThatChangesThePictureDrawsItAndTheSwapBringsTheNextTick)
{
    frames.setActive(true);
    refresh();
    changesPicture = true;
    const int swapsBefore = swaps;
    refresh();
    ASSERT_TRUE(plumora::testing::waitUntil([&] { return swaps > swapsBefore; }));
    const int ticksAfterSwap = ticks;
    // The swap's tick waits for the pacer, then comes.
    refresh();
    EXPECT_GT(ticks, ticksAfterSwap);
}

TEST_F(WindowFramesTest, AnInactiveSourceNeitherTicksNorDraws)
{
    frames.setActive(true);
    refresh();
    frames.setActive(false);
    const int ticksBefore = ticks;
    const int swapsBefore = swaps;
    changesPicture = true;
    for (int i = 0; i < 3; ++i)
        refresh();
    EXPECT_EQ(ticks, ticksBefore);
    EXPECT_EQ(swaps, swapsBefore);
    EXPECT_EQ(clock.pendingTimerCount(), 0);
}

TEST(RefreshInterval, FallsBackToSixtyHertzWithoutAScreen)
{
    EXPECT_EQ(refreshInterval(nullptr), seconds(1.0 / 60));
}

struct PacerCase
{
    const char* name;
    std::vector<int> frameMilliseconds; // arrival times of frames
    std::vector<int> waitMilliseconds;  // the pacer's answer for each (a tick follows a zero)
};

class RenderTickPacerCases : public ::testing::TestWithParam<PacerCase>
{
};

TEST_P(RenderTickPacerCases, AnswersTheWaitOfEachFrame)
{
    RenderTickPacer pacer(std::chrono::milliseconds(16));
    const PacerCase& row = GetParam();
    ASSERT_EQ(row.frameMilliseconds.size(), row.waitMilliseconds.size());
    for (size_t i = 0; i < row.frameMilliseconds.size(); ++i) {
        const Duration at = std::chrono::milliseconds(row.frameMilliseconds[i]);
        const Duration wait = pacer.waitBeforeTick(at);
        EXPECT_EQ(wait, std::chrono::milliseconds(row.waitMilliseconds[i])) << "frame " << i;
        if (wait == Duration::zero())
            pacer.ticked(at);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderTickPacerCases,
    ::testing::Values(PacerCase{"steadyFrames", {0, 16, 32, 48}, {0, 0, 0, 0}},
                      PacerCase{"jitteredFramesStillTick", {0, 13, 33, 46}, {0, 0, 0, 0}},
                      PacerCase{"doubledFramesWait", {0, 8, 16, 24}, {0, 4, 0, 4}},
                      PacerCase{"lateFrameStartsANewSchedule", {0, 50, 63}, {0, 0, 0}},
                      PacerCase{"fastFramesAreHeldBack", {0, 12, 24, 36, 48}, {0, 0, 4, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderTickPacer, AMinimumIntervalHoldsTicksToItUntilItIsLifted)
{
    RenderTickPacer pacer(std::chrono::milliseconds(16));
    pacer.setMinimumInterval(std::chrono::milliseconds(40));
    pacer.ticked(Duration::zero());
    // Due at 40, a quarter interval early at the soonest.
    EXPECT_EQ(pacer.waitBeforeTick(std::chrono::milliseconds(16)), std::chrono::milliseconds(14));
    EXPECT_EQ(pacer.waitBeforeTick(std::chrono::milliseconds(30)), Duration::zero());
    pacer.ticked(std::chrono::milliseconds(32));
    pacer.setMinimumInterval(Duration::zero());
    EXPECT_EQ(pacer.interval(), std::chrono::milliseconds(16)) << "never below the refresh interval";
    // The tick already due keeps its time; the one after follows the refresh again.
    EXPECT_EQ(pacer.waitBeforeTick(std::chrono::milliseconds(48)), std::chrono::milliseconds(28));
    pacer.ticked(std::chrono::milliseconds(80));
    EXPECT_EQ(pacer.waitBeforeTick(std::chrono::milliseconds(96)), Duration::zero());
}

TEST_F(RenderClockTest, AMinimumTickIntervalSlowsTheSourceAndTheFallbackUntilLifted)
{
    stage.live = true;
    startOnTimer();
    advance(250ms);
    renderClock.setMinimumTickInterval(50ms);
    EXPECT_EQ(ticksDuring(1s), 20);
    renderClock.setMinimumTickInterval(Duration::zero());
    EXPECT_EQ(ticksDuring(1s), 60);

    renderClock.stop();
    renderClock.setMinimumTickInterval(50ms);
    renderClock.startFallback(kRefresh);
    advance(kRefresh);
    EXPECT_EQ(ticksDuring(1s), 20) << "the fallback";
}

// A tick at the time the reference already holds invalidates no view; a later one does.
TEST(RenderClockReference, OnlyADifferentDateNotifies)
{
    const QDateTime start(QDate(2026, 5, 4), QTime(9, 30), Qt::UTC);
    RenderClockReference reference(start);
    QSignalSpy changes(&reference, &RenderClockReference::dateChanged);
    reference.setDate(start);
    EXPECT_EQ(changes.count(), 0);
    reference.setDate(start.addMSecs(17));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(reference.date(), start.addMSecs(17));
    const QDateTime base(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_DOUBLE_EQ(reference.seconds(), double(base.msecsTo(start.addMSecs(17))) / 1000.0);
}

} // namespace
