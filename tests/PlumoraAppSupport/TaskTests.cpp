#include "PlumoraAppSupport/Task.h"
#include "TestSupport/VirtualClockTest.h"

#include <gmock/gmock.h>

#include <stdexcept>

using namespace plumora;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

class Tasks : public plumora::testing::VirtualClockTest
{
protected:
    std::vector<std::string> log;
};

TEST_F(Tasks, StartRunsUntilTheFirstSleepAndSleepsResumeAtTheirDueTimes)
{
    auto handle = startTask(clock, nullptr, "walk", [&](TaskContext ctx) -> QCoro::Task<> {
        log.push_back("start");
        co_await ctx.sleep(1s);
        log.push_back("after 1s");
        co_await ctx.sleep(500ms);
        log.push_back("after 1.5s");
    });
    EXPECT_THAT(log, ElementsAre("start"));
    advance(999ms);
    EXPECT_EQ(log.size(), 1u);
    advance(1ms);
    EXPECT_EQ(log.back(), "after 1s");
    advance(500ms);
    EXPECT_EQ(log.back(), "after 1.5s");
    EXPECT_TRUE(handle.isFinished());
    EXPECT_FALSE(handle.isCancelled());
}

TEST_F(Tasks, CancellingDuringACheckedSleepEndsTheRoutineAtOnce)
{
    auto handle = startTask(clock, nullptr, "roam", [&](TaskContext ctx) -> QCoro::Task<> {
        co_await ctx.sleep(10s);
        log.push_back("woke normally");
    });
    advance(2s);
    handle.cancel();
    EXPECT_TRUE(handle.isFinished()) << "the pending sleep resumes inside cancel()";
    EXPECT_TRUE(handle.isCancelled());
    EXPECT_EQ(clock.pendingTimerCount(), 0) << "the sleep's timer is disarmed";
    advance(1min);
    EXPECT_TRUE(log.empty());
}

TEST_F(Tasks, TolerantSleepReportsCancellationAndTheRoutineCarriesOn)
{
    std::vector<bool> results;
    auto handle = startTask(clock, nullptr, "hop", [&](TaskContext ctx) -> QCoro::Task<> {
        results.push_back(co_await ctx.sleepTolerant(5s));
        // A second sleep after cancellation does not wait at all.
        results.push_back(co_await ctx.sleepTolerant(5s));
        log.push_back(ctx.isCancelled() ? "recorded cancelled hop" : "recorded hop");
    });
    advance(1s);
    handle.cancel();
    EXPECT_THAT(results, ElementsAre(true, true));
    EXPECT_THAT(log, ElementsAre("recorded cancelled hop"));
    EXPECT_TRUE(handle.isFinished());
}

TEST_F(Tasks, CheckCancellationThrowsOnlyOnceCancelled)
{
    auto handle = startTask(clock, nullptr, "check", [&](TaskContext ctx) -> QCoro::Task<> {
        ctx.checkCancellation();
        log.push_back("first check passed");
        co_await ctx.sleepTolerant(1s);
        ctx.checkCancellation();
        log.push_back("second check passed");
    });
    handle.cancel();
    EXPECT_THAT(log, ElementsAre("first check passed"));
    EXPECT_TRUE(handle.isFinished());
}

TEST_F(Tasks, ACaughtCancellationIsToldFromAFailureAndFromNoError)
{
    std::exception_ptr caught;
    auto handle = startTask(clock, nullptr, "caught", [&](TaskContext ctx) -> QCoro::Task<> {
        co_await ctx.sleepTolerant(1s);
        try {
            ctx.checkCancellation();
        } catch (...) {
            caught = std::current_exception();
        }
    });
    handle.cancel();
    EXPECT_TRUE(isTaskCancellation(caught));
    EXPECT_FALSE(isTaskCancellation(std::make_exception_ptr(std::runtime_error("refused"))));
    EXPECT_FALSE(isTaskCancellation(nullptr));
}

TEST_F(Tasks, CancellationReachesASleepInsideAChildRoutine)
{
    auto child = [&](TaskContext ctx) -> QCoro::Task<int> {
        co_await ctx.sleep(10s);
        log.push_back("child finished");
        co_return 7;
    };
    auto handle = startTask(clock, nullptr, "parent", [&](TaskContext ctx) -> QCoro::Task<> {
        const int value = co_await child(ctx);
        log.push_back("parent got " + std::to_string(value));
    });
    advance(1s);
    handle.cancel();
    EXPECT_TRUE(handle.isFinished());
    advance(1min);
    EXPECT_TRUE(log.empty());
}

TEST_F(Tasks, CancellingATaskThatAwaitsAnotherEndsTheWaitButLeavesTheOtherRunning)
{
    auto worker = startTask(clock, nullptr, "worker", [&](TaskContext ctx) -> QCoro::Task<> {
        co_await ctx.sleep(10s);
        log.push_back("worker done");
    });
    auto waiter = startTask(clock, nullptr, "waiter", [&](TaskContext ctx) -> QCoro::Task<> {
        co_await ctx.join(worker);
        log.push_back("waiter saw worker finish");
    });
    advance(1s);
    waiter.cancel();
    EXPECT_TRUE(waiter.isFinished());
    EXPECT_FALSE(worker.isFinished());
    advance(9s);
    EXPECT_THAT(log, ElementsAre("worker done"));
}

TEST_F(Tasks, JoinResumesWhenTheOtherTaskFinishesOrHasFinished)
{
    auto quick = startTask(clock, nullptr, "quick", [&](TaskContext) -> QCoro::Task<> { co_return; });
    auto slow = startTask(clock, nullptr, "slow", [&](TaskContext ctx) -> QCoro::Task<> {
        co_await ctx.sleep(3s);
        log.push_back("slow done");
    });
    auto waiter = startTask(clock, nullptr, "waiter", [&](TaskContext ctx) -> QCoro::Task<> {
        co_await ctx.join(quick);
        log.push_back("joined quick");
        co_await ctx.join(slow);
        log.push_back("joined slow");
    });
    EXPECT_THAT(log, ElementsAre("joined quick"));
    advance(3s);
    EXPECT_THAT(log, ElementsAre("joined quick", "slow done", "joined slow"));
    EXPECT_TRUE(waiter.isFinished());
}

TEST_F(Tasks, ARestartCancelsThePreviousTaskBeforeTheNewOneStarts)
{
    SerialTask roaming(clock, nullptr, "roaming");
    auto body = [&](std::string name) {
        return [&, name](TaskContext ctx) -> QCoro::Task<> {
            log.push_back(name + " started");
            try {
                co_await ctx.sleep(5s);
                log.push_back(name + " finished");
            } catch (const TaskCancelled&) {
                log.push_back(name + " cancelled");
                throw;
            }
        };
    };
    const auto first = roaming.start(body("first"));
    advance(1s);
    roaming.start(body("second"));
    EXPECT_TRUE(first.isFinished());
    advance(5s);
    EXPECT_THAT(log, ElementsAre("first started", "first cancelled", "second started", "second finished"));
    EXPECT_FALSE(roaming.isRunning());
}

TEST_F(Tasks, DestroyingTheOwnerEndsEvenATolerantRoutineWithoutRunningItsContinuation)
{
    auto owner = std::make_unique<QObject>();
    int continuations = 0;
    auto handle = startTask(clock, owner.get(), "owned", [&](TaskContext ctx) -> QCoro::Task<> {
        co_await ctx.sleepTolerant(5s);
        ++continuations; // would touch the owner
    });
    owner.reset();
    EXPECT_TRUE(handle.isFinished());
    advance(1min);
    EXPECT_EQ(continuations, 0);
}

TEST_F(Tasks, DestroyingTheSerialTaskCancelsItsTask)
{
    TaskHandle handle;
    {
        SerialTask task(clock, nullptr, "scoped");
        handle = task.start([&](TaskContext ctx) -> QCoro::Task<> {
            co_await ctx.sleep(1s);
            log.push_back("ran after scope");
        });
    }
    advance(2s);
    EXPECT_TRUE(handle.isFinished());
    EXPECT_TRUE(log.empty());
}

// The shape of a part's teardown: its SerialTask member goes first, while the part's QObject (and
// so its destroyed signal) is still there. A tolerant routine must not carry on then, since the
// neighbours its continuation touches may already be gone; a plain cancel still lets it finish.
TEST_F(Tasks, DestroyingTheSerialTaskEndsATolerantRoutineWithoutItsContinuation)
{
    struct Part : QObject
    {
        Part(VirtualClock& clock, std::vector<std::string>& log) : task(clock, this, "walk"), log(log) {}
        SerialTask task;
        std::vector<std::string>& log;
        void start()
        {
            task.start([this](TaskContext ctx) -> QCoro::Task<> {
                const bool cut = co_await ctx.sleepTolerant(5s);
                log.push_back(cut ? "settled a cut walk" : "walk done");
            });
        }
    };
    auto part = std::make_unique<Part>(clock, log);
    part->start();
    part->task.cancel();
    EXPECT_THAT(log, ElementsAre("settled a cut walk"));

    log.clear();
    part->start();
    const TaskHandle running = part->task.handle();
    part.reset();
    EXPECT_TRUE(running.isFinished());
    advance(1min);
    EXPECT_TRUE(log.empty());
}

TEST_F(Tasks, AnEscapingExceptionIsContainedAndTheTaskCountsAsFinished)
{
    auto handle = startTask(clock, nullptr, "faulty", [&](TaskContext ctx) -> QCoro::Task<> {
        co_await ctx.sleep(1s);
        throw std::runtime_error("broken reply");
    });
    auto thrower = startTask(clock, nullptr, "thrower", [&](TaskContext) -> QCoro::Task<> {
        throw 42; // not even a std::exception
        co_return;
    });
    EXPECT_TRUE(thrower.isFinished());
    advance(1s);
    EXPECT_TRUE(handle.isFinished());
    EXPECT_FALSE(handle.isCancelled());
}

// What reaches the program's log from the tasks category while it lives.
class TaskLogLines
{
public:
    TaskLogLines() { s_previous = qInstallMessageHandler(&TaskLogLines::collect); }
    ~TaskLogLines() { qInstallMessageHandler(s_previous); }
    static std::vector<std::string> lines;

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && QByteArray(context.category) == "com.plumora.app.tasks")
            lines.push_back((type == QtWarningMsg ? "warning: " : "other: ") + message.toStdString());
    }
    static inline QtMessageHandler s_previous = nullptr;
};
std::vector<std::string> TaskLogLines::lines;

// A time-out the operation beat is cancelled every time: a log of those hides what went wrong.
TEST_F(Tasks, TheLogShowsAFailedTaskButNotACancelledOne)
{
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        GTEST_SKIP() << "QT_LOGGING_RULES chooses what is logged";
    TaskLogLines::lines.clear();
    const TaskLogLines capture;
    auto waiting = startTask(clock, nullptr, "operation time-out",
                             [&](TaskContext ctx) -> QCoro::Task<> { co_await ctx.sleep(10s); });
    waiting.cancel();
    auto failing = startTask(clock, nullptr, "reply", [&](TaskContext ctx) -> QCoro::Task<> {
        co_await ctx.sleep(1s);
        throw std::runtime_error("broken reply");
    });
    advance(1s);
    EXPECT_THAT(TaskLogLines::lines, ElementsAre("warning: task \"reply\" failed: broken reply"));
}

TEST_F(Tasks, CancellingAFinishedOrEmptyHandleIsHarmless)
{
    TaskHandle empty;
    empty.cancel();
    EXPECT_FALSE(empty.isRunning());
    auto done = startTask(clock, nullptr, "done", [](TaskContext) -> QCoro::Task<> { co_return; });
    done.cancel();
    EXPECT_TRUE(done.isFinished());
    EXPECT_FALSE(done.isCancelled());
}

TEST(GenerationCounter, OnlyTheLatestGenerationIsCurrent)
{
    GenerationCounter counter;
    const auto first = counter.advance();
    EXPECT_TRUE(counter.isCurrent(first));
    const auto second = counter.advance();
    EXPECT_FALSE(counter.isCurrent(first));
    EXPECT_TRUE(counter.isCurrent(second));
}

} // namespace
