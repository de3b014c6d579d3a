#pragma once

#include "PlumoraApp/Chat/CompanionChatStreamFrames.h"
#include "PlumoraAppSupport/Task.h"

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <optional>

namespace plumora {

class BackendStreamCancellation;

namespace detail {

// What the turn and its reader share: the events not read yet, how the turn ended, the one
// reader waiting, and what stops the turn.
class CompanionStreamState
{
public:
    void yield(CompanionStreamEvent event);
    // Ends the stream; only the first call counts.
    void finish(std::exception_ptr error = nullptr);
    // The reader stopped reading: stops the turn and its request.
    void cancel();

    bool isFinished() const { return m_finished; }
    bool isCancelled() const { return m_cancelled; }
    void setTask(TaskHandle task) { m_task = std::move(task); }
    // The request being read now, aborted when the reader cancels.
    void setCurrentRequest(std::shared_ptr<BackendStreamCancellation> request);

    class Awaiter;
    std::optional<CompanionStreamEvent> take();
    std::exception_ptr error() const { return m_error; }

private:
    void wake();

    std::deque<CompanionStreamEvent> m_events;
    bool m_finished = false;
    bool m_cancelled = false;
    std::exception_ptr m_error;
    std::coroutine_handle<> m_waiter;
    TaskHandle m_task;
    std::shared_ptr<BackendStreamCancellation> m_request;
};

} // namespace detail

// The events of one streamed chat turn, buffered without bound so a slow reader never holds
// the turn up. It ends normally when the reply is complete, or with the turn's error: a
// CompanionConversationServiceError, or the BackendError of a transport failure. Cancelling
// it, or destroying it, stops the turn: no further request is sent and no further tool runs
// (a tool already running completes). Main thread.
class CompanionStreamEvents
{
public:
    explicit CompanionStreamEvents(std::shared_ptr<detail::CompanionStreamState> state);
    ~CompanionStreamEvents();
    CompanionStreamEvents(const CompanionStreamEvents&) = delete;
    CompanionStreamEvents& operator=(const CompanionStreamEvents&) = delete;

    // The next event; none once the turn completed; throws the turn's error after the events
    // before it were read.
    QCoro::Task<std::optional<CompanionStreamEvent>> next();
    void cancel();
    bool isFinished() const;

private:
    std::shared_ptr<detail::CompanionStreamState> m_state;
};

} // namespace plumora
