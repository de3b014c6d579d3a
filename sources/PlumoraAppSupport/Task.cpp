#include "PlumoraAppSupport/Task.h"

#include "PlumoraAppSupport/Logging.h"

#include <QObject>

namespace plumora {

namespace detail {

namespace {
// Callbacks may add or remove waiters while they run, so run them from a taken-out list.
void runAll(std::vector<std::pair<TaskState::CallbackId, std::function<void()>>>& waiters)
{
    auto taken = std::move(waiters);
    waiters.clear();
    for (auto& [id, callback] : taken)
        callback();
}

void removeById(std::vector<std::pair<TaskState::CallbackId, std::function<void()>>>& waiters,
                TaskState::CallbackId id)
{
    std::erase_if(waiters, [id](const auto& entry) { return entry.first == id; });
}
} // namespace

void TaskState::cancel(CancelReason newReason)
{
    if (finished)
        return;
    // A later owner destruction still upgrades a plain cancellation: tolerant sleeps must
    // then stop carrying on.
    if (reason == CancelReason::none || newReason == CancelReason::ownerDestroyed)
        reason = newReason;
    runAll(m_cancelWaiters);
}

void TaskState::finish()
{
    finished = true;
    QObject::disconnect(ownerConnection);
    m_cancelWaiters.clear();
    runAll(m_finishWaiters);
}

TaskState::CallbackId TaskState::onCancel(std::function<void()> callback)
{
    m_cancelWaiters.emplace_back(m_nextId, std::move(callback));
    return m_nextId++;
}

void TaskState::removeOnCancel(CallbackId id)
{
    removeById(m_cancelWaiters, id);
}

TaskState::CallbackId TaskState::onFinish(std::function<void()> callback)
{
    m_finishWaiters.emplace_back(m_nextId, std::move(callback));
    return m_nextId++;
}

void TaskState::removeOnFinish(CallbackId id)
{
    removeById(m_finishWaiters, id);
}

} // namespace detail

using detail::CancelReason;

TaskContext::TaskContext(std::shared_ptr<detail::TaskState> state) : m_state(std::move(state)) {}

Clock& TaskContext::clock() const
{
    return m_state->clock;
}

bool TaskContext::isCancelled() const
{
    return m_state->reason != CancelReason::none;
}

void TaskContext::checkCancellation() const
{
    if (isCancelled())
        throw TaskCancelled();
}

TaskContext::SleepAwaiter TaskContext::sleep(Duration delay) const
{
    return SleepAwaiter(m_state, delay, false);
}

TaskContext::SleepAwaiter TaskContext::sleepTolerant(Duration delay) const
{
    return SleepAwaiter(m_state, delay, true);
}

TaskContext::JoinAwaiter TaskContext::join(const TaskHandle& other) const
{
    return JoinAwaiter(m_state, other.m_state);
}

TaskContext::SleepAwaiter::SleepAwaiter(std::shared_ptr<detail::TaskState> state, Duration delay,
                                        bool tolerant)
    : m_state(std::move(state)), m_delay(delay), m_tolerant(tolerant)
{
}

bool TaskContext::SleepAwaiter::await_ready() const noexcept
{
    return m_state->reason != CancelReason::none;
}

void TaskContext::SleepAwaiter::await_suspend(std::coroutine_handle<> handle)
{
    // Whichever of the timer and the cancellation comes first disarms the other, so the
    // coroutine is resumed exactly once.
    m_timer = m_state->clock.schedule(m_delay, [this, handle] {
        m_state->removeOnCancel(m_cancelWaiter);
        handle.resume();
    });
    m_cancelWaiter = m_state->onCancel([this, handle] {
        m_state->clock.cancel(m_timer);
        handle.resume();
    });
}

bool TaskContext::SleepAwaiter::await_resume() const
{
    switch (m_state->reason) {
    case CancelReason::none:
        return false;
    case CancelReason::cancelled:
        if (m_tolerant)
            return true;
        throw TaskCancelled();
    case CancelReason::ownerDestroyed:
        throw TaskCancelled();
    }
    return true;
}

TaskContext::JoinAwaiter::JoinAwaiter(std::shared_ptr<detail::TaskState> self,
                                      std::shared_ptr<detail::TaskState> other)
    : m_self(std::move(self)), m_other(std::move(other))
{
}

bool TaskContext::JoinAwaiter::await_ready() const noexcept
{
    return !m_other || m_other->finished || m_self->reason != CancelReason::none;
}

void TaskContext::JoinAwaiter::await_suspend(std::coroutine_handle<> handle)
{
    m_finishWaiter = m_other->onFinish([this, handle] {
        m_self->removeOnCancel(m_cancelWaiter);
        handle.resume();
    });
    m_cancelWaiter = m_self->onCancel([this, handle] {
        m_other->removeOnFinish(m_finishWaiter);
        handle.resume();
    });
}

void TaskContext::JoinAwaiter::await_resume() const
{
    if (m_self->reason != CancelReason::none)
        throw TaskCancelled();
}

void TaskHandle::cancel() const
{
    if (m_state)
        m_state->cancel(CancelReason::cancelled);
}

bool TaskHandle::isCancelled() const
{
    return m_state && m_state->reason != CancelReason::none;
}

bool isTaskCancellation(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const TaskCancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool TaskHandle::isFinished() const
{
    return m_state && m_state->finished;
}

namespace {

// The outermost frame of every task: it owns the routine's callable and state for as long as
// the routine runs, and is the one place where escaping exceptions end.
QCoro::Task<> runTaskFrame(std::shared_ptr<detail::TaskState> state, TaskBody body)
{
    try {
        co_await body(TaskContext(state));
    } catch (const TaskCancelled&) {
        qCDebug(lcTasks) << "task" << state->name << "cancelled";
    } catch (const std::exception& error) {
        qCWarning(lcTasks) << "task" << state->name << "failed:" << error.what();
    } catch (...) {
        qCWarning(lcTasks) << "task" << state->name << "failed with an unknown exception";
    }
    state->finish();
}

} // namespace

TaskHandle startTask(Clock& clock, QObject* owner, QString name, TaskBody body)
{
    auto state = std::make_shared<detail::TaskState>(clock, std::move(name));
    if (owner) {
        state->ownerConnection = QObject::connect(owner, &QObject::destroyed, [weak = std::weak_ptr(state)] {
            if (auto alive = weak.lock())
                alive->cancel(CancelReason::ownerDestroyed);
        });
    }
    // The returned QCoro task is dropped on purpose: the frame then runs detached and frees
    // itself when the routine ends.
    runTaskFrame(state, std::move(body));
    return TaskHandle(std::move(state));
}

SerialTask::SerialTask(Clock& clock, QObject* owner, QString name)
    : m_clock(clock), m_owner(owner), m_name(std::move(name))
{
}

SerialTask::~SerialTask()
{
    // Its owner is going: the routine must not carry on into parts torn down before it, even
    // though the owner's own destroyed signal comes only after its members are gone.
    if (m_handle.m_state)
        m_handle.m_state->cancel(CancelReason::ownerDestroyed);
}

TaskHandle SerialTask::start(TaskBody body)
{
    m_handle.cancel();
    m_handle = startTask(m_clock, m_owner, m_name, std::move(body));
    return m_handle;
}

void SerialTask::cancel()
{
    m_handle.cancel();
}

} // namespace plumora
