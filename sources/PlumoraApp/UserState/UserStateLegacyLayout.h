#pragma once

#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

class UserStateLoadReport;

// The older single-user layout (one user's state per companion, no user key), read once at
// construction, and its move into the per-user maps of the model that holds it: each kind on
// its own, only to a user without that kind; a moved kind's older key goes once the new map is
// on disk.
class UserStateLegacyLayout
{
public:
    // One kind of companion state: the model's per-user map, its store and its change signal.
    template <typename Record> struct Destination
    {
        ByUserKey<ByCompanionID<Record>>& map;
        PerUserStore<ByCompanionID<Record>>& store;
        void (UserStateModel::*changed)();
    };

    struct Needs
    {
        // Stamps what moved and tells of the maps that changed.
        UserStateModel& model;
        Clock& clock;
        UserDefaults& defaults;
        UserStateLoadReport& loadReport;
        Destination<PlumoraCompanionCareState> care;
        Destination<PlumoraCompanionProgressionState> progression;
        Destination<PlumoraCompanionInventoryState> inventory;
        UserStateModel::InventoryLedgerStateByUserKey& inventoryLedgers;
        PerUserStore<PlumoraInventoryLedgerState>& inventoryLedgerStore;
    };

    // Reads the older keys; what cannot be read goes to the load report and stays in place.
    explicit UserStateLegacyLayout(Needs needs);

    const ByCompanionID<PlumoraCompanionCareState>& careStateByCompanionID() const { return m_care; }
    const ByCompanionID<PlumoraCompanionProgressionState>& progressionStateByCompanionID() const
    {
        return m_progression;
    }
    const ByCompanionID<PlumoraCompanionInventoryState>& inventoryStateByCompanionID() const
    {
        return m_inventory;
    }
    const PlumoraInventoryLedgerState& inventoryLedgerState() const { return m_inventoryLedger; }

    // Moves each kind to `userKey` unless that user already has that kind.
    void migrateLegacyV1StateToUserIfNeeded(const QString& userKey);

private:
    template <typename Record>
    void migrateCompanionKind(const QString& userKey, ByCompanionID<Record>& legacy,
                              const Destination<Record>& destination, PerUserStoreBase& legacyStore);
    void migrateInventoryLedger(const QString& userKey);
    void removeLegacyKeysWhoseMovesAreOnDisk();
    template <typename Value> typename PerUserStore<Value>::Map load(PerUserStore<Value>& store);

    Needs m_needs;
    PerUserStore<PlumoraCompanionCareState> m_careStore;
    PerUserStore<PlumoraCompanionProgressionState> m_progressionStore;
    PerUserStore<PlumoraCompanionInventoryState> m_inventoryStore;

    ByCompanionID<PlumoraCompanionCareState> m_care;
    ByCompanionID<PlumoraCompanionProgressionState> m_progression;
    ByCompanionID<PlumoraCompanionInventoryState> m_inventory;
    PlumoraInventoryLedgerState m_inventoryLedger;
    // Older keys whose content was moved but whose new map has not reached the disk yet.
    QStringList m_keysAwaitingRemoval;
};

} // namespace plumora
