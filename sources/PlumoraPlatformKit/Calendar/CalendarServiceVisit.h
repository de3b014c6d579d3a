#pragma once

#include <QFuture>
#include <QPromise>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace plumora {

// Runs `visit` on a thread of its own, so the calendar service's blocking calls never hold the
// Qt main thread. A service that never answers must not hold the caller
// either: the answer is whichever comes first, the visit's or `late` after `timeout`; a visit
// still waiting then ends on its own thread and its answer is dropped.
template <typename Answer>
QFuture<Answer> visitCalendarService(QObject* context, std::chrono::milliseconds timeout,
                                     std::function<Answer()> visit, Answer late, std::function<void()> onLate)
{
    auto promise = std::make_shared<QPromise<Answer>>();
    auto settled = std::make_shared<std::atomic_bool>(false);
    QFuture<Answer> answer = promise->future();
    promise->start();
    const auto settle = [promise, settled](Answer value) {
        if (settled->exchange(true))
            return false;
        promise->addResult(std::move(value));
        promise->finish();
        return true;
    };
    std::thread([settle, visit = std::move(visit)] { settle(visit()); }).detach();
    QTimer::singleShot(timeout, context, [settle, late = std::move(late), onLate = std::move(onLate)] {
        if (settle(late))
            onLate();
    });
    return answer;
}

} // namespace plumora
