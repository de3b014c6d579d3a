#include "PlumoraAppSupport/EventLoopResume.h"
#include "PlumoraAppSupport/SerialWorker.h"
#include "PlumoraAppSupport/Worker.h"
#include "TestSupport/EventLoopWait.h"

#include <QThread>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <functional>

using namespace plumora;

namespace {

TEST(Worker, RunsOffTheMainThreadAndResumesOnIt)
{
    QThread* const mainThread = QThread::currentThread();
    auto routine = [&]() -> QCoro::Task<std::pair<bool, bool>> {
        const bool workerWasElsewhere =
            co_await runOnWorker([mainThread] { return QThread::currentThread() != mainThread; });
        co_return std::pair(workerWasElsewhere, QThread::currentThread() == mainThread);
    };
    const auto [elsewhere, backOnMain] = QCoro::waitFor(routine());
    EXPECT_TRUE(elsewhere);
    EXPECT_TRUE(backOnMain);
}

TEST(Worker, AnExceptionOnTheWorkerReachesTheAwaiter)
{
    auto routine = []() -> QCoro::Task<std::string> {
        try {
            co_await runOnWorker([]() -> int { throw std::runtime_error("decode failed"); });
        } catch (const std::runtime_error& error) {
            co_return error.what();
        }
        co_return "no error";
    };
    EXPECT_EQ(QCoro::waitFor(routine()), "decode failed");
}

TEST(Worker, VoidWorkCompletes)
{
    std::atomic<int> counter = 0;
    auto routine = [&]() -> QCoro::Task<> { co_await runOnWorker([&] { counter = 5; }); };
    QCoro::waitFor(routine());
    EXPECT_EQ(counter.load(), 5);
}

// Whatever the continuation does (emit a signal, say) must come after the starting call has
// returned, so a caller can connect once the call is made. A result that is ready when it is
// awaited is the case that would otherwise resume inline.
TEST(Worker, AResultResumesOnlyFromTheEventLoopNeverInsideTheStartingCall)
{
    SerialWorker serial;
    struct Case
    {
        const char* name;
        std::function<QCoro::Task<int>()> result;
    };
    const Case cases[] = {
        {"a result ready before it is awaited",
         []() -> QCoro::Task<int> {
             co_return co_await detail::EventLoopResume<int>(QtFuture::makeReadyFuture(7));
         }},
        {"runOnWorker with work that ends at once",
         []() -> QCoro::Task<int> { co_return co_await runOnWorker([] { return 7; }); }},
        {"SerialWorker::run with work that ends at once",
         [&]() -> QCoro::Task<int> { co_return co_await serial.run([] { return 7; }); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::optional<int> resumedWith;
        auto routine = [&]() -> QCoro::Task<> { resumedWith = co_await row.result(); };
        QCoro::Task<> started = routine();
        EXPECT_FALSE(resumedWith.has_value()) << "resumed inside the starting call";
        ASSERT_TRUE(plumora::testing::waitUntil([&] { return resumedWith.has_value(); }));
        EXPECT_EQ(resumedWith, 7);
    }
}

} // namespace
