#pragma once

#include "PlumoraAppSupport/Clock.h"

#include <QMetaObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

class QObject;

namespace plumora {

// Thrown out of a checked wait when its task is cancelled. The task's frame catches it, so a
// routine ends quietly; routines that must clean up use RAII or catch and rethrow.
struct TaskCancelled : std::exception
{
    const char* what() const noexcept override { return "task cancelled"; }
};

// Whether `error`, caught out of a routine, is its task's cancellation rather than a failure.
bool isTaskCancellation(const std::exception_ptr& error);

namespace detail {
class TaskState;
}

class TaskHandle;

// What a running task sees of itself: its cancellation and the clock it sleeps on.
// Passed by value into the routine; cheap to copy into child routines.
class TaskContext
{
public:
    explicit TaskContext(std::shared_ptr<detail::TaskState> state);

    Clock& clock() const;
    bool isCancelled() const;
    // Throws TaskCancelled when the task has been cancelled.
    void checkCancellation() const;

    class SleepAwaiter;
    class JoinAwaiter;

    // Checked sleep: resumes after `delay`, or at once when the task is cancelled, and then
    // throws TaskCancelled.
    SleepAwaiter sleep(Duration delay) const;
    // Tolerant sleep: resumes after `delay` or at once on cancellation, and yields whether it
    // was cancelled so the routine can finish what must still happen. When the task's owner
    // has been destroyed it throws like the checked form: there is nothing left to finish for.
    SleepAwaiter sleepTolerant(Duration delay) const;
    // Waits until `other` finishes (checked: this task's cancellation ends the wait with
    // TaskCancelled and leaves `other` running).
    JoinAwaiter join(const TaskHandle& other) const;

private:
    std::shared_ptr<detail::TaskState> m_state;
};

using TaskBody = std::function<QCoro::Task<>(TaskContext)>;

// A started task. Copies refer to the same task. Dropping a handle does not cancel the task;
// destroying the task's owner does.
class TaskHandle
{
public:
    TaskHandle() = default;

    // Marks the task cancelled and wakes a pending sleep or join at once (before cancel()
    // returns). Harmless on an empty or finished handle.
    void cancel() const;
    bool isCancelled() const;
    bool isFinished() const;
    bool isRunning() const { return m_state && !isFinished(); }
    explicit operator bool() const { return bool(m_state); }

private:
    friend class TaskContext;
    friend class SerialTask;
    friend TaskHandle startTask(Clock&, QObject*, QString, TaskBody);
    explicit TaskHandle(std::shared_ptr<detail::TaskState> state) : m_state(std::move(state)) {}
    std::shared_ptr<detail::TaskState> m_state;
};

// Starts `body` at once (it runs until its first suspension before this returns). An
// exception escaping the routine is logged under `name`, never rethrown. When `owner` is
// given, its destruction cancels the task.
TaskHandle startTask(Clock& clock, QObject* owner, QString name, TaskBody body);

// "One running task": starting a new one cancels the previous one first. Destroying the
// SerialTask cancels its task as its owner's destruction does (a tolerant sleep throws, since
// the owner's neighbours may be gone); declare it after the state its routine touches so it
// goes first.
class SerialTask
{
public:
    SerialTask(Clock& clock, QObject* owner, QString name);
    ~SerialTask();
    SerialTask(const SerialTask&) = delete;
    SerialTask& operator=(const SerialTask&) = delete;

    TaskHandle start(TaskBody body);
    void cancel();
    bool isRunning() const { return m_handle.isRunning(); }
    const TaskHandle& handle() const { return m_handle; }

private:
    Clock& m_clock;
    QObject* m_owner;
    QString m_name;
    TaskHandle m_handle;
};

// Invalidates stale continuations: take a value when work starts, and act on its result only
// while the value is still current.
class GenerationCounter
{
public:
    using Value = std::uint64_t;
    Value advance() { return ++m_value; }
    Value current() const { return m_value; }
    bool isCurrent(Value generation) const { return generation == m_value; }

private:
    Value m_value = 0;
};

namespace detail {

enum class CancelReason { none, cancelled, ownerDestroyed };

class TaskState
{
public:
    using CallbackId = std::uint64_t;

    TaskState(Clock& clock, QString name) : clock(clock), name(std::move(name)) {}

    void cancel(CancelReason reason);
    void finish();

    CallbackId onCancel(std::function<void()> callback);
    void removeOnCancel(CallbackId id);
    CallbackId onFinish(std::function<void()> callback);
    void removeOnFinish(CallbackId id);

    Clock& clock;
    const QString name;
    CancelReason reason = CancelReason::none;
    bool finished = false;
    QMetaObject::Connection ownerConnection;

private:
    std::vector<std::pair<CallbackId, std::function<void()>>> m_cancelWaiters;
    std::vector<std::pair<CallbackId, std::function<void()>>> m_finishWaiters;
    CallbackId m_nextId = 1;
};

} // namespace detail

class TaskContext::SleepAwaiter
{
public:
    SleepAwaiter(std::shared_ptr<detail::TaskState> state, Duration delay, bool tolerant);
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> handle);
    bool await_resume() const;

private:
    std::shared_ptr<detail::TaskState> m_state;
    Duration m_delay;
    bool m_tolerant;
    Clock::TimerId m_timer = 0;
    detail::TaskState::CallbackId m_cancelWaiter = 0;
};

class TaskContext::JoinAwaiter
{
public:
    JoinAwaiter(std::shared_ptr<detail::TaskState> self, std::shared_ptr<detail::TaskState> other);
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const;

private:
    std::shared_ptr<detail::TaskState> m_self;
    std::shared_ptr<detail::TaskState> m_other;
    detail::TaskState::CallbackId m_cancelWaiter = 0;
    detail::TaskState::CallbackId m_finishWaiter = 0;
};

} // namespace plumora
