#pragma once

#include "PlumoraAppSupport/TimedAsyncOperationRunner.h"

#include <QString>

#include <exception>
#include <functional>

namespace plumora {

// One backend step of an adapter: `operation` raced against `timeout` on the caller's clock.
// The time-out throws `timeoutError`; a failure of the operation goes through `mapError` with
// the step's action label. The caller's cancellation ends the step with TaskCancelled.
template <typename T, typename MakeTimeoutError>
QCoro::Task<T> runBackendStep(TaskContext context, Duration timeout, MakeTimeoutError timeoutError,
                              std::function<QCoro::Task<T>(TaskContext)> operation,
                              std::function<std::exception_ptr(std::exception_ptr)> mapError)
{
    std::exception_ptr failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await TimedAsyncOperationRunner::run<T>(context, timeout, timeoutError, std::move(operation));
            co_return;
        } else {
            co_return co_await TimedAsyncOperationRunner::run<T>(context, timeout, timeoutError,
                                                                 std::move(operation));
        }
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    std::rethrow_exception(mapError(failure));
}

} // namespace plumora
