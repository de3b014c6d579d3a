// The pushes: debounced per companion and per account, and the two upserts they end in.
#include "PlumoraApp/Progression/Sync/ProgressionSync.h"

#include "PlumoraApp/UserState/UserStateModel.h"

#include <algorithm>

namespace plumora {

void ProgressionSync::scheduleCompanionV1StateSyncIfNeeded(const QString& companionID)
{
    const std::optional<QString> key = currentKey();
    if (!key)
        return;
    schedulePush(m_companionPushes, *key + u'|' + companionID, *key,
                 [this, userKey = *key, companionID](TaskContext context) {
                     return pushCompanionV1State(context, userKey, companionID);
                 });
}

void ProgressionSync::scheduleAccountV1StateSyncIfNeeded()
{
    const std::optional<QString> key = currentKey();
    if (!key)
        return;
    schedulePush(m_accountPushes, *key, *key, [this, userKey = *key](TaskContext context) {
        return pushAccountV1State(context, userKey);
    });
}

// A burst of changes ends in one push, 0.35 s after its last change: each request replaces the
// one still waiting under its task key.
void ProgressionSync::schedulePush(PushTable& table, const QString& taskKey, const QString& userKey,
                                   PushBody push)
{
    if (const auto waiting = table.find(taskKey); waiting != table.end())
        waiting->second.task.cancel();
    const quint64 id = ++m_nextPushID;
    TaskHandle task = startTask(
        m_clock, this, QStringLiteral("v1-progression-push"),
        [this, &table, taskKey, userKey, id, push](TaskContext context) -> QCoro::Task<> {
            co_await context.sleep(pushDebounce);
            if (!isStillCurrent(userKey))
                co_return;
            QCoro::Task<> pushing = awaitPush(context, push);
            co_await std::move(pushing);
            // Leaves the table; an entry that took this one's place stays.
            if (const auto entry = table.find(taskKey); entry != table.end() && entry->second.id == id)
                table.erase(entry);
        });
    table[taskKey] = PushEntry{std::move(task), id};
}

QCoro::Task<> ProgressionSync::awaitPush(TaskContext context, PushBody push)
{
    std::erase_if(m_sentPushes, [](const TaskHandle& sent) { return sent.isFinished(); });
    const TaskHandle sent =
        startTask(m_clock, this, QStringLiteral("v1-progression-upsert"), std::move(push));
    m_sentPushes.push_back(sent);
    co_await context.join(sent);
}

QCoro::Task<> ProgressionSync::awaitCompanionPush(TaskContext context, QString userKey, QString companionID)
{
    QCoro::Task<> pushing = awaitPush(context, [this, userKey, companionID](TaskContext pushContext) {
        return pushCompanionV1State(pushContext, userKey, companionID);
    });
    co_await std::move(pushing);
}

QCoro::Task<> ProgressionSync::awaitAccountPush(TaskContext context, QString userKey)
{
    QCoro::Task<> pushing = awaitPush(context, [this, userKey](TaskContext pushContext) {
        return pushAccountV1State(pushContext, userKey);
    });
    co_await std::move(pushing);
}

QCoro::Task<> ProgressionSync::pushCompanionV1State(TaskContext context, QString userKey, QString companionID)
{
    if (!isStillCurrent(userKey))
        co_return;
    const PlumoraLocalCompanionV1State local = localCompanionState(userKey, companionID);
    if (!ProgressionSyncLocalState::localCompanionStateIsMeaningful(local))
        co_return;
    PlumoraSyncedCompanionV1State record{
        .companionID = companionID,
        .progression = local.progression,
        .care = local.care,
        .inventory = local.inventory,
        .updatedAt = m_userState.companionV1StateModifiedAt(userKey, companionID).value_or(m_clock.now())};
    QDateTime answered;
    try {
        QCoro::Task<QDateTime> upsert = m_service.upsertCompanionState(context, std::move(record));
        answered = co_await std::move(upsert);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        // The local stamp stays newer than the backend's: the next change or sync sends it again.
        recordV1ProgressionSyncError(std::current_exception(), pushCompanionCategory);
        co_return;
    }
    if (!isStillCurrent(userKey))
        co_return;
    m_userState.markCompanionV1StateModified(userKey, companionID, answered);
    m_userState.persistCompanionV1StateModifiedAtByUserKey();
}

QCoro::Task<> ProgressionSync::pushAccountV1State(TaskContext context, QString userKey)
{
    if (!isStillCurrent(userKey))
        co_return;
    PlumoraLocalAccountV1State local = localAccountState(userKey);
    if (!ProgressionSyncLocalState::localAccountStateIsMeaningful(local))
        co_return;
    // Only the copy sent carries the live engagement ledgers; the stored ledger is not written.
    if (anyEngagementFeatureEnabled())
        local.inventoryLedger.engagement = engagementForSyncPayload(local.inventoryLedger.engagement);
    PlumoraSyncedAccountV1State record{
        .missionLedger = std::move(local.missionLedger),
        .inventoryLedger = std::move(local.inventoryLedger),
        .updatedAt = m_userState.accountV1StateModifiedAt(userKey).value_or(m_clock.now())};
    QDateTime answered;
    try {
        QCoro::Task<QDateTime> upsert = m_service.upsertAccountState(context, std::move(record));
        answered = co_await std::move(upsert);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        recordV1ProgressionSyncError(std::current_exception(), pushAccountCategory);
        co_return;
    }
    if (!isStillCurrent(userKey))
        co_return;
    m_userState.markAccountV1StateModified(userKey, answered);
    m_userState.persistAccountV1StateModifiedAtByUserKey();
}

} // namespace plumora
