#include "PlumoraApp/Account/AccountTaskRun.h"

#include <coroutine>
#include <exception>
#include <memory>

namespace plumora {

namespace {

struct OwnedRunState
{
    bool done = false;
    std::exception_ptr error;
    std::coroutine_handle<> waiting;

    void finish(std::exception_ptr failure)
    {
        done = true;
        error = std::move(failure);
        if (auto handle = std::exchange(waiting, {}))
            handle.resume();
    }
};

// Holds the state by plain pointer: GCC 12 may destroy a co_await operand's temporaries twice.
struct OwnedRunAwaiter
{
    OwnedRunState* state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiting = handle; }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<> awaitOwnedTask(Clock& clock, QObject* owner, QString name, TaskBody body)
{
    auto state = std::make_shared<OwnedRunState>();
    startTask(clock, owner, std::move(name),
              [state, body = std::move(body)](TaskContext context) -> QCoro::Task<> {
                  try {
                      co_await body(context);
                      state->finish(nullptr);
                  } catch (...) {
                      state->finish(std::current_exception());
                  }
              });
    co_await OwnedRunAwaiter{state.get()};
    if (state->error)
        std::rethrow_exception(state->error);
}

} // namespace plumora
