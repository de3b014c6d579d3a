#pragma once

#include "PlumoraAppSupport/EventLoopResume.h"
#include "PlumoraAppSupport/WorkOutcome.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorotask.h>

#include <type_traits>

namespace plumora {

// Runs `work` on Qt's global thread pool and resumes the awaiting coroutine on its own (main)
// thread with the result, always from that thread's event loop: never inside the call that
// started it, even when the work finished at once. An exception thrown by `work` is rethrown to
// the awaiter.
template <typename Work> auto runOnWorker(Work work) -> QCoro::Task<std::invoke_result_t<Work>>
{
    using Outcome = detail::WorkOutcome<std::invoke_result_t<Work>>;
    auto future = QtConcurrent::run([work = std::move(work)]() mutable { return Outcome::capture(work); });
    Outcome outcome = co_await detail::EventLoopResume<Outcome>(std::move(future));
    co_return outcome.take();
}

} // namespace plumora
