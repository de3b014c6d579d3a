#include "PlumoraAppSupport/SerialWorker.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace plumora;

namespace {

TEST(SerialWorker, RunsItemsOneAtATimeInSubmissionOrder)
{
    std::vector<int> order;
    std::atomic<int> running = 0;
    std::atomic<int> mostAtOnce = 0;
    {
        SerialWorker worker;
        for (int item = 0; item < 50; ++item) {
            worker.post([&, item] {
                mostAtOnce = std::max(mostAtOnce.load(), ++running);
                if (item % 10 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                order.push_back(item);
                --running;
            });
        }
    } // destruction finishes what was submitted
    ASSERT_EQ(order.size(), 50u);
    for (int item = 0; item < 50; ++item)
        EXPECT_EQ(order[static_cast<std::size_t>(item)], item);
    EXPECT_EQ(mostAtOnce.load(), 1);
}

TEST(SerialWorker, AFailingItemDoesNotStopTheOnesAfterIt)
{
    SerialWorker worker;
    std::atomic<bool> laterRan = false;
    worker.post([] { throw std::runtime_error("disk full"); });
    worker.post([&] { laterRan = true; });
    worker.drain();
    EXPECT_TRUE(laterRan);
}

TEST(SerialWorker, RunAndWaitReturnsTheResultAndRethrows)
{
    SerialWorker worker;
    EXPECT_EQ(worker.runAndWait([] { return 41 + 1; }), 42);
    EXPECT_THROW(worker.runAndWait([]() -> int { throw std::runtime_error("torn"); }), std::runtime_error);
    // Nested on the worker's own thread it runs inline instead of waiting for itself.
    EXPECT_EQ(worker.runAndWait([&] { return worker.runAndWait([] { return 7; }); }), 7);
}

TEST(SerialWorker, RunResumesTheAwaiterOnItsThreadAfterEarlierItems)
{
    SerialWorker worker;
    std::vector<int> order;
    worker.post([&] { order.push_back(1); });
    QThread* const mainThread = QThread::currentThread();
    auto routine = [&]() -> QCoro::Task<std::pair<int, bool>> {
        const int seen = co_await worker.run([&] {
            order.push_back(2);
            return static_cast<int>(order.size());
        });
        co_return std::pair(seen, QThread::currentThread() == mainThread);
    };
    const auto [seen, backOnMain] = QCoro::waitFor(routine());
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(backOnMain);
}

} // namespace
