#include "PlumoraApp/Chat/CompanionChatSessionController.h"

#include "PlumoraApp/Chat/CompanionChatStore.h"
#include "PlumoraApp/Chat/SupabaseCompanionChatService.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QPointer>

#include <algorithm>
#include <set>

namespace plumora {

// One flush waiting for a set of appends; woken when the last of them ends or the time is up.
class CompanionChatSessionController::FlushWaiter
{
public:
    std::set<QUuid> remaining;

    bool await_ready() const noexcept { return remaining.empty(); }
    void await_suspend(std::coroutine_handle<> handle) { m_handle = handle; }
    void await_resume() const noexcept {}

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

void CompanionChatSessionController::scheduleLocalAppend(PersistedChatMessage message)
{
    const QUuid taskID = QUuid::createUuid();
    // Entered before the task starts: a store that answers at once ends the task inside
    // startTask, and its end must find the entry to remove.
    m_pendingAppendTasks.emplace(taskID, TaskHandle());
    QPointer<CompanionChatSessionController> self(this);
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
                          self->m_failedLocalAppends.push_back(message);
                          self->report(true, QStringLiteral("chat_append_local_failed"));
                      }
                      self->finishAppend(taskID);
                  });
    trackAppend(taskID, std::move(handle));
}

void CompanionChatSessionController::scheduleCloudAppend(PersistedChatMessage message)
{
    if (!m_cloudStore)
        return;
    const QUuid taskID = QUuid::createUuid();
    m_pendingAppendTasks.emplace(taskID, TaskHandle());
    QPointer<CompanionChatSessionController> self(this);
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
                                          self->report(true, QStringLiteral("chat_append_cloud_failed"));
                                      self->finishAppend(taskID);
                                  });
    trackAppend(taskID, std::move(handle));
}

void CompanionChatSessionController::retryFailedLocalAppends()
{
    std::vector<PersistedChatMessage> failed = std::exchange(m_failedLocalAppends, {});
    for (PersistedChatMessage& message : failed)
        scheduleLocalAppend(std::move(message));
}

void CompanionChatSessionController::trackAppend(const QUuid& taskID, TaskHandle handle)
{
    const auto pending = m_pendingAppendTasks.find(taskID);
    if (pending == m_pendingAppendTasks.end())
        return;
    pending->second = std::move(handle);
    emit pendingAppendTasksChanged();
}

void CompanionChatSessionController::finishAppend(const QUuid& taskID)
{
    if (m_pendingAppendTasks.erase(taskID) == 0)
        return;
    emit pendingAppendTasksChanged();
    // A woken flush may remove itself from the list, so the list is walked as it was.
    const std::vector<FlushWaiter*> waiters = m_flushWaiters;
    for (FlushWaiter* waiter : waiters)
        waiter->appendEnded(taskID);
}

QCoro::Task<> CompanionChatSessionController::flushPendingAppends()
{
    retryFailedLocalAppends();
    if (m_pendingAppendTasks.empty())
        co_return;
    QPointer<CompanionChatSessionController> self(this);
    FlushWaiter waiter;
    for (const auto& entry : m_pendingAppendTasks)
        waiter.remaining.insert(entry.first);
    m_flushWaiters.push_back(&waiter);
    ClockTimer deadline(m_clock);
    deadline.start(seconds(flushTimeoutSeconds), [&waiter] { waiter.wake(); });
    co_await waiter;
    if (self)
        std::erase(self->m_flushWaiters, &waiter);
}

} // namespace plumora
