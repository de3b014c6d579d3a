#include "PlumoraApp/Progression/Sync/ProgressionSync.h"

#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Progression/Sync/ProgressionSyncErrors.h"
#include "PlumoraApp/UserState/UserStateLegacyLayout.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <algorithm>
#include <set>

namespace plumora {

using ProgressionSyncLocalState::isLater;

ProgressionSync::ProgressionSync(const Parts& parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_service(parts.service), m_userState(parts.userState),
      m_care(parts.care), m_diagnostics(parts.diagnostics),
      m_localRecords({.clock = parts.clock, .userState = parts.userState}),
      m_engagement({.clock = parts.clock,
                    .settings = parts.settings,
                    .ember = parts.ember,
                    .collection = parts.collection,
                    .grants = parts.grants,
                    .userState = parts.userState}),
      m_adoption({.userState = parts.userState, .engagement = m_engagement})
{
}

ProgressionSync::~ProgressionSync()
{
    // While every member is still alive: the routines unwind at once, touching nothing after.
    cancelTasks();
    for (const TaskHandle& push : m_sentPushes)
        push.cancel();
}

std::optional<QString> ProgressionSync::currentKey() const
{
    return m_userState.stateUserKey();
}

bool ProgressionSync::isStillCurrent(const QString& userKey) const
{
    const std::optional<QString> current = currentKey();
    return current && *current == userKey;
}

void ProgressionSync::synchronizeV1ProgressionStateForCurrentProfile()
{
    const std::optional<QString> key = currentKey();
    cancelV1ProgressionSyncTasks();
    if (!key)
        return;
    m_userState.legacyLayout().migrateLegacyV1StateToUserIfNeeded(*key);
    m_localRecords.ensureLocalV1SyncMetadata(*key);
    m_care.tickCareDecay(m_clock.now());
    m_initialSync = startTask(m_clock, this, QStringLiteral("v1-progression-sync"),
                              [this, userKey = *key](TaskContext context) -> QCoro::Task<> {
                                  QCoro::Task<> sync = runInitialSync(context, userKey);
                                  co_await std::move(sync);
                              });
}

QCoro::Task<> ProgressionSync::runInitialSync(TaskContext context, QString userKey)
{
    std::optional<PlumoraV1ProgressionSyncSnapshot> snapshot;
    try {
        QCoro::Task<PlumoraV1ProgressionSyncSnapshot> load = m_service.loadSnapshot(context);
        snapshot = co_await std::move(load);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        recordProgressionSyncError(m_diagnostics, std::current_exception(), loadCategory);
    }
    if (context.isCancelled() || !isStillCurrent(userKey))
        co_return;
    if (snapshot) {
        QCoro::Task<> pass = reconcileV1ProgressionSnapshot(context, std::move(*snapshot), userKey);
        co_await std::move(pass);
        if (context.isCancelled() || !isStillCurrent(userKey))
            co_return;
    }
    m_reconciledUserKey = userKey;
    Q_EMIT reconciled(userKey);
}

void ProgressionSync::cancelV1ProgressionSyncTasks()
{
    const DiagnosticsMetadata dropped = cancelTasks();
    // Changes that stay only here until the next sign-in pushes them.
    if (!dropped.empty() && m_diagnostics)
        m_diagnostics->record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("progression_sync"),
                              QStringLiteral("v1_progression_pushes_dropped"), dropped);
}

DiagnosticsMetadata ProgressionSync::cancelTasks()
{
    std::exchange(m_initialSync, {}).cancel();
    m_reconciledUserKey.reset();
    // Emptied before cancelling: a routine woken by its cancellation must find no table to touch.
    DiagnosticsMetadata dropped;
    for (auto [table, name] : {std::pair{&m_companionPushes, QStringLiteral("companion_pushes")},
                               std::pair{&m_accountPushes, QStringLiteral("account_pushes")}}) {
        int waiting = 0;
        for (const auto& [taskKey, entry] : std::exchange(*table, {})) {
            waiting += entry.sending ? 0 : 1;
            entry.task.cancel();
        }
        if (waiting > 0)
            dropped[name] = QString::number(waiting);
    }
    return dropped;
}

std::vector<QString> ProgressionSync::companionPushTaskKeys() const
{
    std::vector<QString> keys;
    for (const auto& [taskKey, entry] : m_companionPushes)
        keys.push_back(taskKey);
    return keys;
}

std::vector<QString> ProgressionSync::accountPushTaskKeys() const
{
    std::vector<QString> keys;
    for (const auto& [taskKey, entry] : m_accountPushes)
        keys.push_back(taskKey);
    return keys;
}

// The reconcile pass over a loaded snapshot: companions, the engagement ledger, the account.
QCoro::Task<> ProgressionSync::reconcileV1ProgressionSnapshot(TaskContext context,
                                                              PlumoraV1ProgressionSyncSnapshot snapshot,
                                                              QString userKey)
{
    QCoro::Task<> companions = reconcileCompanions(context, snapshot, userKey);
    co_await std::move(companions);
    if (m_engagement.anyFeatureEnabled()) {
        if (context.isCancelled() || !isStillCurrent(userKey))
            co_return;
        m_engagement.merge(snapshot, userKey);
    }
    if (context.isCancelled() || !isStillCurrent(userKey))
        co_return;
    QCoro::Task<> account = reconcileAccount(context, snapshot, userKey);
    co_await std::move(account);
}

// One push at a time. The loop itself checks neither the key nor cancellation: each push checks
// the key, and waiting for a push ends with the pass's cancellation.
QCoro::Task<> ProgressionSync::reconcileCompanions(TaskContext context,
                                                   const PlumoraV1ProgressionSyncSnapshot& snapshot,
                                                   QString userKey)
{
    const std::vector<QString> localIDs = m_localRecords.companionStateIDs(userKey);
    std::set<QString> ids(localIDs.begin(), localIDs.end());
    for (const auto& [companionID, remote] : snapshot.companions)
        ids.insert(companionID);
    for (const QString& companionID : ids) {
        const std::optional<QDateTime> localTime =
            m_userState.companionV1StateModifiedAt(userKey, companionID);
        const auto remote = snapshot.companions.find(companionID);
        const bool hasRemote = remote != snapshot.companions.end();
        const std::optional<QDateTime> remoteTime =
            hasRemote ? std::optional(remote->second.updatedAt) : std::nullopt;
        const bool meaningful = ProgressionSyncLocalState::localCompanionStateIsMeaningful(
            m_localRecords.localCompanionState(userKey, companionID));
        if (hasRemote && isLater(remoteTime, localTime)) {
            m_adoption.applyRemoteCompanionState(remote->second, userKey);
        } else if (meaningful && (!hasRemote || isLater(localTime, remoteTime))) {
            QCoro::Task<> push = awaitCompanionPush(context, userKey, companionID);
            co_await std::move(push);
        }
    }
}

QCoro::Task<> ProgressionSync::reconcileAccount(TaskContext context,
                                                const PlumoraV1ProgressionSyncSnapshot& snapshot,
                                                QString userKey)
{
    const std::optional<QDateTime> localTime = m_userState.accountV1StateModifiedAt(userKey);
    const std::optional<QDateTime> remoteTime =
        snapshot.account ? std::optional(snapshot.account->updatedAt) : std::nullopt;
    if (snapshot.account && isLater(remoteTime, localTime)) {
        m_adoption.applyRemoteAccountState(*snapshot.account, userKey);
        co_return;
    }
    const bool meaningful =
        ProgressionSyncLocalState::localAccountStateIsMeaningful(m_localRecords.localAccountState(userKey));
    if (meaningful && (!snapshot.account || isLater(localTime, remoteTime))) {
        QCoro::Task<> push = awaitAccountPush(context, userKey);
        co_await std::move(push);
    }
}

// The pushes: debounced per companion and per account, and the two upserts they end in.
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
            if (const auto entry = table.find(taskKey); entry != table.end() && entry->second.id == id)
                entry->second.sending = true;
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
    const PlumoraLocalCompanionV1State local = m_localRecords.localCompanionState(userKey, companionID);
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
        recordProgressionSyncError(m_diagnostics, std::current_exception(), pushCompanionCategory);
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
    PlumoraLocalAccountV1State local = m_localRecords.localAccountState(userKey);
    if (!ProgressionSyncLocalState::localAccountStateIsMeaningful(local))
        co_return;
    // Only the copy sent carries the live engagement ledgers; the stored ledger is not written.
    if (m_engagement.anyFeatureEnabled())
        local.inventoryLedger.engagement = m_engagement.forSyncPayload(local.inventoryLedger.engagement);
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
        recordProgressionSyncError(m_diagnostics, std::current_exception(), pushAccountCategory);
        co_return;
    }
    if (!isStillCurrent(userKey))
        co_return;
    m_userState.markAccountV1StateModified(userKey, answered);
    m_userState.persistAccountV1StateModifiedAtByUserKey();
}

} // namespace plumora
