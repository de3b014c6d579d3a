#include "PlumoraApp/UserState/UserStateLegacyLayout.h"

#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraApp/UserState/UserStateLoadReport.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Logging.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <algorithm>

namespace plumora {

UserStateLegacyLayout::UserStateLegacyLayout(Needs needs)
    : m_needs(needs), m_careStore(needs.defaults, UserStateKeys::legacyCareState),
      m_progressionStore(needs.defaults, UserStateKeys::legacyProgressionState),
      m_inventoryStore(needs.defaults, UserStateKeys::legacyInventoryState),
      m_inventoryLedger(PlumoraInventoryLedgerState::defaultLedger())
{
    if (const auto stored = m_needs.defaults.json(UserStateKeys::legacyInventoryLedgerState)) {
        try {
            m_inventoryLedger = PlumoraInventoryLedgerState::fromJson(*stored);
        } catch (const JsonDecodeError& error) {
            // Left in place: an unread ledger is never moved, so its key is never removed.
            m_needs.loadReport.noteUnreadable(UserStateKeys::legacyInventoryLedgerState,
                                              QString::fromStdString(error.what()));
        }
    }
    m_inventory = load(m_inventoryStore);
    m_progression = load(m_progressionStore);
    m_care = load(m_careStore);
}

template <typename Value>
typename PerUserStore<Value>::Map UserStateLegacyLayout::load(PerUserStore<Value>& store)
{
    auto map = store.load();
    m_needs.loadReport.noteProblemsOf(store);
    return map;
}

// A moved kind is emptied in memory at once, so no other user takes it in this run; its older
// key goes only once the new map is on disk, so a failed write leaves the next start to move it
// again.
void UserStateLegacyLayout::migrateLegacyV1StateToUserIfNeeded(const QString& userKey)
{
    removeLegacyKeysWhoseMovesAreOnDisk();
    migrateCompanionKind(userKey, m_progression, m_needs.progression, m_progressionStore);
    migrateCompanionKind(userKey, m_care, m_needs.care, m_careStore);
    migrateCompanionKind(userKey, m_inventory, m_needs.inventory, m_inventoryStore);
    migrateInventoryLedger(userKey);
    m_needs.model.persistCompanionV1StateModifiedAtByUserKey();
    m_needs.model.persistAccountV1StateModifiedAtByUserKey();
}

template <typename Record>
void UserStateLegacyLayout::migrateCompanionKind(const QString& userKey, ByCompanionID<Record>& legacy,
                                                 const Destination<Record>& destination,
                                                 PerUserStoreBase& legacyStore)
{
    if (legacy.empty() || destination.map.contains(userKey))
        return;
    destination.map[userKey] = legacy;
    Q_EMIT(m_needs.model.*destination.changed)();
    const QDateTime now = m_needs.clock.now();
    for (const auto& [companionID, record] : legacy)
        m_needs.model.markCompanionV1StateModified(userKey, companionID, now);
    const auto failure = destination.store.writeNow(destination.map);
    legacy.clear();
    if (failure) {
        qCWarning(lcDefaults).noquote()
            << QStringLiteral("%1 keeps its older data: the moved copy could not be written")
                   .arg(legacyStore.key());
        m_keysAwaitingRemoval.append(legacyStore.key());
        return;
    }
    legacyStore.remove();
}

void UserStateLegacyLayout::migrateInventoryLedger(const QString& userKey)
{
    if (m_inventoryLedger == PlumoraInventoryLedgerState::defaultLedger() ||
        m_needs.inventoryLedgers.contains(userKey))
        return;
    m_needs.inventoryLedgers[userKey] = m_inventoryLedger;
    Q_EMIT m_needs.model.inventoryLedgerStateByUserKeyChanged();
    m_needs.model.markAccountV1StateModified(userKey, m_needs.clock.now());
    const auto failure = m_needs.inventoryLedgerStore.writeNow(m_needs.inventoryLedgers);
    m_inventoryLedger = PlumoraInventoryLedgerState::defaultLedger();
    if (failure)
        m_keysAwaitingRemoval.append(UserStateKeys::legacyInventoryLedgerState);
    else
        m_needs.defaults.remove(UserStateKeys::legacyInventoryLedgerState);
}

// A move whose write failed is in memory and goes out with the next successful write of the
// file; once the file is written, its older key can go.
void UserStateLegacyLayout::removeLegacyKeysWhoseMovesAreOnDisk()
{
    if (m_keysAwaitingRemoval.isEmpty() || !m_needs.defaults.flush())
        return;
    for (const QString& key : std::as_const(m_keysAwaitingRemoval)) {
        // Through its store, which keeps entries it could not read aside first.
        PerUserStoreBase* const stores[] = {&m_careStore, &m_progressionStore, &m_inventoryStore};
        const auto store = std::find_if(std::begin(stores), std::end(stores),
                                        [&](PerUserStoreBase* candidate) { return candidate->key() == key; });
        if (store != std::end(stores))
            (*store)->remove();
        else
            m_needs.defaults.remove(key);
    }
    m_keysAwaitingRemoval.clear();
}

} // namespace plumora
