#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <utility>

namespace plumora::testing {

// Runs a task to its end on a local event loop and returns its value, or rethrows what it threw.
// QCoro::waitFor alone never returns when the task throws, so the throw is caught inside.
template <typename T> T waitForTaskResult(QCoro::Task<T> task)
{
    std::optional<T> value;
    std::exception_ptr error;
    QCoro::waitFor(
        [](QCoro::Task<T> inner, std::optional<T>* into, std::exception_ptr* failed) -> QCoro::Task<> {
            try {
                into->emplace(co_await std::move(inner));
            } catch (...) {
                *failed = std::current_exception();
            }
        }(std::move(task), &value, &error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

// Runs a task without a value to its end; rethrows what it threw.
inline void waitForTask(QCoro::Task<> task)
{
    waitForTaskResult([](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    }(std::move(task)));
}

} // namespace plumora::testing
