// The update operations: the one way features change the current user's records.
#include "PlumoraApp/UserState/UserStateModel.h"

#include "PlumoraApp/UserState/ProgressionSyncRequests.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

void UserStateModel::updateCompanionCareState(const QString& companionID,
                                              const std::function<void(PlumoraCompanionCareState&)>& update)
{
    if (!m_stateUserKey)
        return;
    const QString userKey = *m_stateUserKey;
    const PlumoraCompanionCareState before = companionCareState(companionID);
    PlumoraCompanionCareState after = before;
    update(after);
    if (after == before)
        return;
    m_careStateByUserKey[userKey][companionID] = after;
    Q_EMIT careStateByUserKeyChanged();
    markCompanionV1StateModified(userKey, companionID, m_clock.now());
    persistCareStateByUserKey();
    persistCompanionV1StateModifiedAtByUserKey();
    requestCompanionPush(companionID);
    if (after.care != before.care)
        Q_EMIT companionCareChanged(companionID, before.care, after.care);
}

void UserStateModel::updateCompanionProgressionState(
    const QString& companionID, const std::function<void(PlumoraCompanionProgressionState&)>& update)
{
    if (!m_stateUserKey)
        return;
    const QString userKey = *m_stateUserKey;
    const PlumoraCompanionProgressionState before = companionProgressionState(companionID);
    PlumoraCompanionProgressionState after = before;
    update(after);
    if (after == before)
        return;
    m_progressionStateByUserKey[userKey][companionID] = after;
    Q_EMIT progressionStateByUserKeyChanged();
    markCompanionV1StateModified(userKey, companionID, m_clock.now());
    persistProgressionStateByUserKey();
    persistCompanionV1StateModifiedAtByUserKey();
    requestCompanionPush(companionID);
}

void UserStateModel::updateInventoryState(const QString& companionID,
                                          const std::function<void(PlumoraCompanionInventoryState&)>& update)
{
    if (!m_stateUserKey)
        return;
    const QString userKey = *m_stateUserKey;
    const PlumoraCompanionInventoryState before = inventoryState(companionID);
    PlumoraCompanionInventoryState after = before;
    update(after);
    if (after == before)
        return;
    m_inventoryStateByUserKey[userKey][companionID] = after;
    Q_EMIT inventoryStateByUserKeyChanged();
    markCompanionV1StateModified(userKey, companionID, m_clock.now());
    persistInventoryStateByUserKey();
    persistCompanionV1StateModifiedAtByUserKey();
    requestCompanionPush(companionID);
}

void UserStateModel::updateInventoryLedgerState(
    const std::function<void(PlumoraInventoryLedgerState&)>& update)
{
    if (!m_stateUserKey)
        return;
    const QString userKey = *m_stateUserKey;
    const PlumoraInventoryLedgerState before = inventoryLedgerState(userKey);
    PlumoraInventoryLedgerState after = before;
    update(after);
    if (after == before)
        return;
    m_inventoryLedgerStateByUserKey[userKey] = after;
    Q_EMIT inventoryLedgerStateByUserKeyChanged();
    markAccountV1StateModified(userKey, m_clock.now());
    persistInventoryLedgerStateByUserKey();
    persistAccountV1StateModifiedAtByUserKey();
    requestAccountPush();
}

void UserStateModel::updateMissionLedgerState(const QDateTime& now, const QTimeZone& calendar,
                                              const std::function<void(PlumoraMissionLedgerState&)>& update)
{
    if (!m_stateUserKey)
        return;
    refreshMissionLedgerStateIfNeeded(now, calendar);
    const QString userKey = *m_stateUserKey;
    const PlumoraMissionLedgerState before = storedMissionLedger(userKey);
    PlumoraMissionLedgerState after = before;
    update(after);
    if (after == before)
        return;
    storeChangedMissionLedger(userKey, std::move(after));
}

// The friends roster is not part of this program yet: no accepted friends, roster not loaded.
void UserStateModel::refreshMissionLedgerStateIfNeeded(const QDateTime& now, const QTimeZone& calendar)
{
    if (!m_stateUserKey)
        return;
    const QString userKey = *m_stateUserKey;
    const QString companionID = activeProgressionCompanionID();
    const PlumoraMissionLedgerState before = storedMissionLedger(userKey);
    PlumoraMissionLedgerState resolved =
        before.resolved(true, now, calendar, companionCareState(companionID).care,
                        companionProgressionState(companionID).level, 0, false);
    if (resolved == before)
        return;
    storeChangedMissionLedger(userKey, std::move(resolved));
}

// The account rule: store, stamp with the clock's time, write the ledgers and the stamps, ask for
// the push.
void UserStateModel::storeChangedMissionLedger(const QString& userKey, PlumoraMissionLedgerState ledger)
{
    m_missionLedgerStateByUserKey[userKey] = std::move(ledger);
    Q_EMIT missionLedgerStateByUserKeyChanged();
    markAccountV1StateModified(userKey, m_clock.now());
    persistMissionLedgerStateByUserKey();
    persistAccountV1StateModifiedAtByUserKey();
    requestAccountPush();
}

// Asked only once the change and its stamp are written: the push reads them when it runs.
void UserStateModel::requestCompanionPush(const QString& companionID)
{
    if (m_syncRequests)
        m_syncRequests->scheduleCompanionV1StateSyncIfNeeded(companionID);
}

void UserStateModel::requestAccountPush()
{
    if (m_syncRequests)
        m_syncRequests->scheduleAccountV1StateSyncIfNeeded();
}

} // namespace plumora
