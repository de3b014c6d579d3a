#pragma once

#include "PlumoraAppSupport/Task.h"

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace plumora {

namespace detail {

// What the operation, the time-out and the caller's cancellation race for: the first result
// is kept, later ones are dropped, and the losing side is cancelled, never awaited.
template <typename T> class TimedRunState
{
public:
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

    bool resolved() const { return m_resolved; }

    void resolveValue(Stored value)
    {
        if (m_resolved)
            return;
        m_value.emplace(std::move(value));
        settle();
    }

    void resolveError(std::exception_ptr error)
    {
        if (m_resolved)
            return;
        m_error = std::move(error);
        settle();
    }

    void setTasks(TaskHandle operation, TaskHandle timeout)
    {
        m_operationTask = std::move(operation);
        m_timeoutTask = std::move(timeout);
        if (m_resolved)
            cancelTasks();
    }

    void cancelTasks()
    {
        std::exchange(m_operationTask, {}).cancel();
        std::exchange(m_timeoutTask, {}).cancel();
    }

    T take()
    {
        if (m_error)
            std::rethrow_exception(m_error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_value);
    }

    // Suspends until the first result arrives. Holds the state by plain pointer (the awaiting
    // routine keeps it alive): GCC 12 may destroy a co_await operand's temporaries twice, which
    // would release a shared pointer member once too often.
    struct ResolutionAwaiter
    {
        TimedRunState* state;
        bool await_ready() const noexcept { return state->m_resolved; }
        void await_suspend(std::coroutine_handle<> handle) { state->m_waiting = handle; }
        void await_resume() const noexcept {}
    };

private:
    void settle()
    {
        m_resolved = true;
        cancelTasks();
        if (auto waiting = std::exchange(m_waiting, {}))
            waiting.resume();
    }

    bool m_resolved = false;
    std::optional<Stored> m_value;
    std::exception_ptr m_error;
    TaskHandle m_operationTask;
    TaskHandle m_timeoutTask;
    std::coroutine_handle<> m_waiting;
};

} // namespace detail

// Races an operation against a time-out on the task's clock.
namespace TimedAsyncOperationRunner {

// Returns the operation's value or rethrows its error; throws `timeoutError()` when `timeout`
// passes first, and TaskCancelled when the calling task is cancelled first (also when it
// already is on entry, in which case nothing is started). The operation runs as its own task:
// when it loses it is cancelled (cooperatively, through its TaskContext) and whatever it
// produces later is dropped.
template <typename T, typename MakeTimeoutError>
QCoro::Task<T> run(TaskContext context, Duration timeout, MakeTimeoutError timeoutError,
                   std::function<QCoro::Task<T>(TaskContext)> operation)
{
    context.checkCancellation();
    using State = detail::TimedRunState<T>;
    auto state = std::make_shared<State>();
    Clock& clock = context.clock();

    TaskHandle operationTask =
        startTask(clock, nullptr, QStringLiteral("timed operation"),
                  [state, operation = std::move(operation)](TaskContext child) -> QCoro::Task<> {
                      try {
                          if constexpr (std::is_void_v<T>) {
                              co_await operation(child);
                              state->resolveValue(true);
                          } else {
                              state->resolveValue(co_await operation(child));
                          }
                      } catch (...) {
                          state->resolveError(std::current_exception());
                      }
                  });
    TaskHandle timeoutTask;
    if (!state->resolved()) {
        timeoutTask = startTask(clock, nullptr, QStringLiteral("operation time-out"),
                                [state, timeout, timeoutError](TaskContext child) -> QCoro::Task<> {
                                    // A cancelled sleep throws here and the task ends quietly.
                                    co_await child.sleep(timeout);
                                    state->resolveError(std::make_exception_ptr(timeoutError()));
                                });
    }
    state->setTasks(operationTask, timeoutTask);

    if (!state->resolved()) {
        const TaskHandle resolution =
            startTask(clock, nullptr, QStringLiteral("timed result"), [state](TaskContext) -> QCoro::Task<> {
                co_await typename State::ResolutionAwaiter{state.get()};
            });
        try {
            co_await context.join(resolution);
        } catch (const TaskCancelled&) {
            state->resolveError(std::make_exception_ptr(TaskCancelled()));
        }
    }
    co_return state->take();
}

} // namespace TimedAsyncOperationRunner

} // namespace plumora
