#pragma once

#include "PlumoraAppSupport/EventLoopResume.h"
#include "PlumoraAppSupport/WorkOutcome.h"

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorotask.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace plumora {

// One background thread that runs submitted work one item at a time, in submission order.
// Use it where work must not overlap and must keep its order (a journal's file writes, pack
// loads under one lock); `runOnWorker` uses the global pool and promises neither.
// Destroying the worker finishes everything already submitted, then joins the thread.
class SerialWorker
{
public:
    explicit SerialWorker(const char* threadName = "plumora-serial");
    ~SerialWorker();

    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Fire and forget. An exception thrown by `work` is swallowed so one bad item cannot stop
    // the items after it.
    void post(std::function<void()> work);

    // Runs `work` on the worker and blocks the caller until it is done; rethrows its exception.
    // Called from the worker's own thread it runs inline, so nested calls cannot deadlock.
    template <typename Work> auto runAndWait(Work work) -> std::invoke_result_t<Work>
    {
        if (isWorkerThread())
            return work();
        std::packaged_task<std::invoke_result_t<Work>()> task(std::move(work));
        auto future = task.get_future();
        post([&task] { task(); });
        return future.get();
    }

    // Runs `work` on the worker and resumes the awaiting coroutine on its own thread with the
    // result, from that thread's event loop as runOnWorker does; an exception thrown by `work`
    // is rethrown to the awaiter.
    template <typename Work> auto run(Work work) -> QCoro::Task<std::invoke_result_t<Work>>
    {
        using Outcome = detail::WorkOutcome<std::invoke_result_t<Work>>;
        auto promise = std::make_shared<QPromise<Outcome>>();
        QFuture<Outcome> future = promise->future();
        promise->start();
        post([promise, work = std::move(work)]() mutable {
            promise->addResult(Outcome::capture(work));
            promise->finish();
        });
        Outcome outcome = co_await detail::EventLoopResume<Outcome>(std::move(future));
        co_return outcome.take();
    }

    // Blocks until every item submitted before this call has run.
    void drain();

    bool isWorkerThread() const;

private:
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace plumora
