#pragma once

#include "PlumoraAppSupport/Task.h"
#include "TestSupport/EventLoopWait.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace plumora::testing {

// A service call running as a task on the test's clock, as the model's flows run them: the
// test can advance the clock while it is in flight, cancel it, and read how it ended.
template <typename T> class ServiceCall
{
public:
    using Value = std::conditional_t<std::is_void_v<T>, bool, T>;

    ServiceCall(Clock& clock, std::function<QCoro::Task<T>(TaskContext)> body)
        : m_state(std::make_shared<State>())
    {
        auto state = m_state;
        m_handle = startTask(clock, nullptr, QStringLiteral("service call"),
                             [state, body = std::move(body)](TaskContext context) -> QCoro::Task<> {
                                 try {
                                     if constexpr (std::is_void_v<T>) {
                                         co_await body(context);
                                         state->value.emplace(true);
                                     } else {
                                         state->value.emplace(co_await body(context));
                                     }
                                 } catch (...) {
                                     state->error = std::current_exception();
                                 }
                                 state->done = true;
                             });
    }

    bool done() const { return m_state->done; }
    void cancel() { m_handle.cancel(); }

    // Waits (real events) for the end; the value, or what it threw, rethrown.
    Value result()
    {
        if (!waitUntil([state = m_state] { return state->done; }))
            throw std::runtime_error("the service call did not finish");
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        return *m_state->value;
    }

    // Waits for the end; the error of type E it ended with, or none (and a test failure).
    template <typename E> std::optional<E> failure()
    {
        try {
            result();
            ADD_FAILURE() << "the call succeeded";
        } catch (const E& error) {
            return error;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "unexpected failure: " << error.what();
        }
        return std::nullopt;
    }

private:
    struct State
    {
        bool done = false;
        std::optional<Value> value;
        std::exception_ptr error;
    };
    std::shared_ptr<State> m_state;
    TaskHandle m_handle;
};

} // namespace plumora::testing
