#include "PlumoraApp/Chat/CompanionChatAppends.h"

#include "PlumoraApp/Chat/CompanionChatStore.h"
#include "PlumoraApp/Chat/SupabaseCompanionChatService.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QPointer>

#include <algorithm>
#include <coroutine>
#include <set>

namespace plumora {

// One flush waiting for a set of appends; woken when the last of them ends or the time is up.
class CompanionChatAppends::FlushWaiter
{
public:
    std::set<QUuid> remaining;

    // Holds the waiter by plain pointer: GCC 12 may copy or destroy a co_await operand more
    // than once, so the state the wake-ups reach stays in the waiter itself.
    struct Suspension
    {
        FlushWaiter* waiter;
        bool await_ready() const noexcept { return waiter->remaining.empty(); }
        void await_suspend(std::coroutine_handle<> handle) const { waiter->m_handle = handle; }
        void await_resume() const noexcept {}
    };
    Suspension suspend() { return Suspension{this}; }

    void appendEnded(const QUuid& taskID)
    {
        remaining.erase(taskID);
        if (remaining.empty())
            wake();
    }
    void wake()
    {
        if (auto handle = std::exchange(m_handle, {}))
            handle.resume();
    }

private:
    std::coroutine_handle<> m_handle;
};

CompanionChatAppends::CompanionChatAppends(const Parts& parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_store(parts.store), m_cloudStore(parts.cloudStore),
      m_diagnostics(parts.diagnostics)
{
}

// Append tasks hold the part weakly and the flush waiters wake on their own timers, so nothing
// here has to be stopped.
CompanionChatAppends::~CompanionChatAppends() = default;

void CompanionChatAppends::appendLocally(PersistedChatMessage message)
{
    retryFailedLocal();
    scheduleLocal(std::move(message));
}

void CompanionChatAppends::scheduleLocal(PersistedChatMessage message)
{
    const QUuid taskID = QUuid::createUuid();
    // Entered before the task starts: a store that answers at once ends the task inside
    // startTask, and its end must find the entry to remove.
    m_pending.emplace(taskID, TaskHandle());
    QPointer<CompanionChatAppends> self(this);
    CompanionChatStore* store = &m_store;
    TaskHandle handle =
        startTask(m_clock, nullptr, QStringLiteral("chat local append"),
                  [self, store, message, taskID](TaskContext) -> QCoro::Task<> {
                      bool stored = true;
                      try {
                          co_await store->appendMessage(message, message.userKey, message.companionID);
                      } catch (const std::exception&) {
                          stored = false;
                      }
                      if (!self)
                          co_return;
                      if (!stored) {
                          self->m_failedLocal.push_back(message);
                          self->report(QStringLiteral("chat_append_local_failed"));
                      }
                      self->finish(taskID);
                  });
    track(taskID, std::move(handle));
}

void CompanionChatAppends::appendToCloud(PersistedChatMessage message)
{
    if (!m_cloudStore)
        return;
    const QUuid taskID = QUuid::createUuid();
    m_pending.emplace(taskID, TaskHandle());
    QPointer<CompanionChatAppends> self(this);
    SupabaseCompanionChatService* cloud = m_cloudStore;
    TaskHandle handle = startTask(m_clock, nullptr, QStringLiteral("chat cloud append"),
                                  [self, cloud, message, taskID](TaskContext) -> QCoro::Task<> {
                                      bool stored = true;
                                      try {
                                          co_await cloud->insertMessage(message);
                                      } catch (const std::exception&) {
                                          stored = false;
                                      }
                                      if (!self)
                                          co_return;
                                      if (!stored)
                                          self->report(QStringLiteral("chat_append_cloud_failed"));
                                      self->finish(taskID);
                                  });
    track(taskID, std::move(handle));
}

void CompanionChatAppends::retryFailedLocal()
{
    std::vector<PersistedChatMessage> failed = std::exchange(m_failedLocal, {});
    for (PersistedChatMessage& message : failed)
        scheduleLocal(std::move(message));
}

void CompanionChatAppends::track(const QUuid& taskID, TaskHandle handle)
{
    const auto pending = m_pending.find(taskID);
    if (pending == m_pending.end())
        return;
    pending->second = std::move(handle);
    emit pendingChanged();
}

void CompanionChatAppends::finish(const QUuid& taskID)
{
    if (m_pending.erase(taskID) == 0)
        return;
    emit pendingChanged();
    // A woken flush may remove itself from the list, so the list is walked as it was.
    const std::vector<FlushWaiter*> waiters = m_flushWaiters;
    for (FlushWaiter* waiter : waiters)
        waiter->appendEnded(taskID);
}

QCoro::Task<> CompanionChatAppends::flush()
{
    retryFailedLocal();
    if (m_pending.empty())
        co_return;
    QPointer<CompanionChatAppends> self(this);
    FlushWaiter waiter;
    for (const auto& entry : m_pending)
        waiter.remaining.insert(entry.first);
    m_flushWaiters.push_back(&waiter);
    ClockTimer deadline(m_clock);
    deadline.start(seconds(flushTimeoutSeconds), [&waiter] { waiter.wake(); });
    const FlushWaiter::Suspension suspension = waiter.suspend();
    co_await suspension;
    if (self)
        std::erase(self->m_flushWaiters, &waiter);
}

void CompanionChatAppends::report(const QString& code)
{
    if (m_diagnostics)
        m_diagnostics->record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("chat"), code);
}

} // namespace plumora
