// The move of the older single-user layout (one user's state per companion, no user key) into
// the per-user maps.
#include "PlumoraApp/UserState/UserStateModel.h"

#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Logging.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <algorithm>

namespace plumora {

// Each kind moves on its own, and only to a user without that kind. A moved kind is emptied in
// memory at once, so no other user takes it in this run; its older key goes only once the new
// map is on disk, so a failed write leaves the next start to move it again.
void UserStateModel::migrateLegacyV1StateToUserIfNeeded(const QString& userKey)
{
    removeLegacyKeysWhoseMovesAreOnDisk();
    migrateCompanionKind(userKey, m_legacyProgression, m_progressionStateByUserKey, m_progressionStore,
                         m_legacyProgressionStore, &UserStateModel::progressionStateByUserKeyChanged);
    migrateCompanionKind(userKey, m_legacyCare, m_careStateByUserKey, m_careStore, m_legacyCareStore,
                         &UserStateModel::careStateByUserKeyChanged);
    migrateCompanionKind(userKey, m_legacyInventory, m_inventoryStateByUserKey, m_inventoryStore,
                         m_legacyInventoryStore, &UserStateModel::inventoryStateByUserKeyChanged);

    if (m_legacyInventoryLedger != PlumoraInventoryLedgerState::defaultLedger() &&
        !m_inventoryLedgerStateByUserKey.contains(userKey)) {
        m_inventoryLedgerStateByUserKey[userKey] = m_legacyInventoryLedger;
        Q_EMIT inventoryLedgerStateByUserKeyChanged();
        markAccountV1StateModified(userKey, m_clock.now());
        const auto failure = m_inventoryLedgerStore.writeNow(m_inventoryLedgerStateByUserKey);
        m_legacyInventoryLedger = PlumoraInventoryLedgerState::defaultLedger();
        if (failure)
            m_legacyKeysAwaitingRemoval.append(UserStateKeys::legacyInventoryLedgerState);
        else
            m_defaults.remove(UserStateKeys::legacyInventoryLedgerState);
    }

    persistCompanionV1StateModifiedAtByUserKey();
    persistAccountV1StateModifiedAtByUserKey();
}

template <typename Record>
bool UserStateModel::migrateCompanionKind(const QString& userKey, ByCompanionID<Record>& legacy,
                                          ByUserKey<ByCompanionID<Record>>& target,
                                          PerUserStore<ByCompanionID<Record>>& store,
                                          PerUserStoreBase& legacyStore, void (UserStateModel::*changed)())
{
    if (legacy.empty() || target.contains(userKey))
        return false;
    target[userKey] = legacy;
    Q_EMIT(this->*changed)();
    const QDateTime now = m_clock.now();
    for (const auto& [companionID, record] : legacy)
        markCompanionV1StateModified(userKey, companionID, now);
    const auto failure = store.writeNow(target);
    legacy.clear();
    if (failure) {
        qCWarning(lcDefaults).noquote()
            << QStringLiteral("%1 keeps its older data: the moved copy could not be written")
                   .arg(legacyStore.key());
        m_legacyKeysAwaitingRemoval.append(legacyStore.key());
        return false;
    }
    legacyStore.remove();
    return true;
}

// A move whose write failed is in memory and goes out with the next successful write of the
// file; once the file is written, its older key can go.
void UserStateModel::removeLegacyKeysWhoseMovesAreOnDisk()
{
    if (m_legacyKeysAwaitingRemoval.isEmpty() || !m_defaults.flush())
        return;
    for (const QString& key : std::as_const(m_legacyKeysAwaitingRemoval)) {
        // Through its store, which keeps entries it could not read aside first.
        PerUserStoreBase* const stores[] = {&m_legacyCareStore, &m_legacyProgressionStore,
                                            &m_legacyInventoryStore};
        const auto store = std::find_if(std::begin(stores), std::end(stores),
                                        [&](PerUserStoreBase* candidate) { return candidate->key() == key; });
        if (store != std::end(stores))
            (*store)->remove();
        else
            m_defaults.remove(key);
    }
    m_legacyKeysAwaitingRemoval.clear();
}

} // namespace plumora
