#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <coroutine>
#include <utility>

namespace plumora::detail {

// Awaits `future` and resumes the coroutine from the awaiting thread's event loop, even when the
// future has finished already. QCoro's own future awaiter resumes inline in that case, so a
// result could arrive, and its signals be emitted, inside the call that started the work, before
// the caller had a chance to connect. Here the continuation never runs in the starting frame.
template <typename Result> class EventLoopResume
{
public:
    explicit EventLoopResume(QFuture<Result> future) : m_future(std::move(future)) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // The watcher lives on the awaiting thread; the queued connection posts the resume to
        // that thread's event loop whether the future finishes later or has finished already.
        auto* watcher = new QFutureWatcher<Result>();
        QObject::connect(
            watcher, &QFutureWatcherBase::finished, watcher,
            [watcher, awaiting] {
                watcher->deleteLater();
                awaiting.resume();
            },
            Qt::QueuedConnection);
        watcher->setFuture(m_future);
    }

    Result await_resume() { return m_future.takeResult(); }

private:
    QFuture<Result> m_future;
};

} // namespace plumora::detail
