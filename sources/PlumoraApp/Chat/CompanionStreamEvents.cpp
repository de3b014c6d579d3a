#include "PlumoraApp/Chat/CompanionStreamEvents.h"

#include "PlumoraServices/Backend/BackendEventStream.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace plumora {

namespace detail {

class CompanionStreamState::Awaiter
{
public:
    explicit Awaiter(std::shared_ptr<CompanionStreamState> state) : m_state(std::move(state)) {}
    bool await_ready() const noexcept { return !m_state->m_events.empty() || m_state->m_finished; }
    void await_suspend(std::coroutine_handle<> handle) { m_state->m_waiter = handle; }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<CompanionStreamState> m_state;
};

void CompanionStreamState::yield(CompanionStreamEvent event)
{
    if (m_finished)
        return;
    m_events.push_back(std::move(event));
    wake();
}

void CompanionStreamState::finish(std::exception_ptr error)
{
    if (m_finished)
        return;
    m_finished = true;
    m_error = std::move(error);
    m_request.reset();
    wake();
}

void CompanionStreamState::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_task.cancel();
    if (auto request = m_request)
        request->cancel();
    finish();
}

void CompanionStreamState::setCurrentRequest(std::shared_ptr<BackendStreamCancellation> request)
{
    m_request = std::move(request);
    if (m_cancelled && m_request)
        m_request->cancel();
}

std::optional<CompanionStreamEvent> CompanionStreamState::take()
{
    if (m_events.empty())
        return std::nullopt;
    CompanionStreamEvent event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

void CompanionStreamState::wake()
{
    if (!m_waiter)
        return;
    // The reader resumes on its own turn of the event loop, never inside the turn that yields.
    std::coroutine_handle<> waiter = std::exchange(m_waiter, {});
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}

} // namespace detail

CompanionStreamEvents::CompanionStreamEvents(std::shared_ptr<detail::CompanionStreamState> state)
    : m_state(std::move(state))
{
}

CompanionStreamEvents::~CompanionStreamEvents()
{
    m_state->cancel();
}

QCoro::Task<std::optional<CompanionStreamEvent>> CompanionStreamEvents::next()
{
    // Held here: the reader may drop this object while it waits.
    const std::shared_ptr<detail::CompanionStreamState> state = m_state;
    while (true) {
        if (auto event = state->take())
            co_return event;
        if (state->isFinished()) {
            if (state->error())
                std::rethrow_exception(state->error());
            co_return std::nullopt;
        }
        detail::CompanionStreamState::Awaiter wait(state);
        co_await wait;
    }
}

void CompanionStreamEvents::cancel()
{
    m_state->cancel();
}

bool CompanionStreamEvents::isFinished() const
{
    return m_state->isFinished();
}

} // namespace plumora
