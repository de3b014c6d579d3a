#pragma once

#include "PlumoraAppSupport/Task.h"

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plumora {

// A stream of events from a producer to one reader, with an unbounded buffer: pushing never
// waits and never drops. The reader holds the feed; the producer holds it weakly, so a reader
// that lets go of the feed (or closes it) ends the stream, and the producer hears of it through
// the termination handler. Main thread only.
//
//     auto feed = co_await service.startLiveUpdates(ctx);
//     while (auto event = co_await AsyncEventFeed<Event>::next(feed, ctx)) { ... }
template <typename T> class AsyncEventFeed
{
public:
    AsyncEventFeed() = default;
    AsyncEventFeed(const AsyncEventFeed&) = delete;
    AsyncEventFeed& operator=(const AsyncEventFeed&) = delete;

    ~AsyncEventFeed()
    {
        terminate();
        wakeReaders();
    }

    // Runs once, when the feed finishes, is closed or is dropped by its reader, whichever is
    // first. Set by the producer before handing the feed out.
    void setTerminationHandler(std::function<void()> handler) { m_onTermination = std::move(handler); }

    // Producer: adds an event unless the feed has finished.
    void push(T value)
    {
        if (m_finished)
            return;
        m_items.push_back(std::move(value));
        wakeReaders();
    }

    // Producer: no more events; the reader still gets those already pushed.
    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        terminate();
        wakeReaders();
    }

    // Reader: stops reading; pending events are dropped.
    void close()
    {
        m_items.clear();
        finish();
    }

    bool isFinished() const { return m_finished; }
    std::size_t pendingCount() const { return m_items.size(); }

    // Reader: the next event at once, when one is waiting.
    std::optional<T> takeNext()
    {
        if (m_items.empty())
            return std::nullopt;
        T value = std::move(m_items.front());
        m_items.pop_front();
        return value;
    }

    // Reader: the next event, waiting for one; none once the feed has finished and is drained.
    // The reader's cancellation ends the wait with TaskCancelled. A static taking the feed by
    // shared pointer keeps it alive while the reader waits.
    static QCoro::Task<std::optional<T>> next(std::shared_ptr<AsyncEventFeed> feed, TaskContext context)
    {
        for (;;) {
            context.checkCancellation();
            if (std::optional<T> value = feed->takeNext())
                co_return value;
            if (feed->m_finished)
                co_return std::nullopt;
            auto wake = std::make_shared<Wake>();
            feed->m_wakes.push_back(wake);
            const TaskHandle waiter =
                startTask(context.clock(), nullptr, QStringLiteral("event feed wait"),
                          [wake](TaskContext) -> QCoro::Task<> { co_await WakeAwaiter{wake.get()}; });
            co_await context.join(waiter);
        }
    }

private:
    struct Wake
    {
        bool fired = false;
        std::coroutine_handle<> handle;
    };
    // Held by plain pointer: the waiting task's lambda keeps the Wake alive.
    struct WakeAwaiter
    {
        Wake* wake;
        bool await_ready() const noexcept { return wake->fired; }
        void await_suspend(std::coroutine_handle<> handle) { wake->handle = handle; }
        void await_resume() const noexcept {}
    };

    void terminate()
    {
        if (auto handler = std::exchange(m_onTermination, {}))
            handler();
    }

    void wakeReaders()
    {
        // A woken reader may wait again at once, adding to the list being emptied here.
        const std::vector<std::shared_ptr<Wake>> wakes = std::exchange(m_wakes, {});
        for (const std::shared_ptr<Wake>& wake : wakes) {
            wake->fired = true;
            if (auto handle = std::exchange(wake->handle, {}))
                handle.resume();
        }
    }

    std::deque<T> m_items;
    bool m_finished = false;
    std::function<void()> m_onTermination;
    std::vector<std::shared_ptr<Wake>> m_wakes;
};

} // namespace plumora
