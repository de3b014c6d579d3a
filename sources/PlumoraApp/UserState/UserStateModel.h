#pragma once

#include "PlumoraApp/UserState/MissionLedgerSettlingRelay.h"
#include "PlumoraApp/UserState/UserStateLoadReport.h"
#include "PlumoraAppSupport/PerUserStore.h"
#include "PlumoraAppSupport/ReferenceDate.h"
#include "PlumoraCore/Models/PlumoraCompanionCareState.h"
#include "PlumoraCore/Models/PlumoraCompanionProgressionState.h"
#include "PlumoraCore/Models/PlumoraInventoryRecords.h"
#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <QObject>
#include <QStringList>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace plumora {

class Clock;
class PlumoraDiagnosticsStore;
class UserDefaults;
class UserStateLegacyLayout;

template <typename T> using ByUserKey = std::map<QString, T>;
template <typename T> using ByCompanionID = std::map<QString, T>;

// A user's record of one companion, when there is one.
template <typename Record>
std::optional<Record> companionEntry(const ByUserKey<ByCompanionID<Record>>& map, const QString& userKey,
                                     const QString& companionID)
{
    const auto user = map.find(userKey);
    if (user == map.end())
        return std::nullopt;
    const auto companion = user->second.find(companionID);
    if (companion == user->second.end())
        return std::nullopt;
    return companion->second;
}

// The engagement state of every user who signed in on this computer, side by side under each
// user's state user key: care, level and inventory of each companion, the account's inventory
// and mission ledgers; the stamps of the last local change the
// synchronisation compares; and the care-warning and rescue state. The current user's entries
// are found through the state user key the hub sets; a guest has none, reads starting values
// and changes nothing.
//
// Every map is restored from the user defaults at construction (entry by entry: a damaged entry
// is left out and reported, the rest kept) and written back after each effective change.
class UserStateModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The current user's state user key; empty for a guest.
    Q_PROPERTY(QString stateUserKey READ stateUserKeyForViews NOTIFY stateUserKeyChanged)
    // The companion progression, care and missions are counted against: the selected pack's ID,
    // or "__plumora_default_progression__" while none is selected.
    Q_PROPERTY(QString activeProgressionCompanionID READ activeProgressionCompanionID NOTIFY
                   activeProgressionCompanionIDChanged)
    // Companions whose care fell into the rescue range.
    Q_PROPERTY(QStringList companionsAwaitingRescue READ companionsAwaitingRescueForViews NOTIFY
                   companionsAwaitingRescueChanged)

public:
    using CareStateByUserKey = ByUserKey<ByCompanionID<PlumoraCompanionCareState>>;
    using ProgressionStateByUserKey = ByUserKey<ByCompanionID<PlumoraCompanionProgressionState>>;
    using InventoryStateByUserKey = ByUserKey<ByCompanionID<PlumoraCompanionInventoryState>>;
    using InventoryLedgerStateByUserKey = ByUserKey<PlumoraInventoryLedgerState>;
    using MissionLedgerStateByUserKey = ByUserKey<PlumoraMissionLedgerState>;
    using CompanionStampsByUserKey = ByUserKey<ByCompanionID<ReferenceDate>>;
    using AccountStampsByUserKey = ByUserKey<ReferenceDate>;

    // Restores every map from `defaults` and, for an initial signed-in user, moves the older
    // single-user state to that user. `clock` and `defaults` outlive the part; `diagnostics`
    // (optional) journals entries that could not be read.
    struct Parts
    {
        Clock& clock;
        UserDefaults& defaults;
        std::optional<QString> initialStateUserKey;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit UserStateModel(Parts parts, QObject* parent = nullptr);
    ~UserStateModel() override;

    // The feature availabilities, followed as they change (quests).
    void setFeatureFlags(const PlumoraFeatureFlags& flags) { m_featureFlags = flags; }
    // Who settles the ledger before it is handed out (derived progress, claims): the
    // progression's composition joins the progression here. Unjoined, the ledger is only rolled
    // over.
    MissionLedgerSettlingRelay& missionLedgerSettling() { return m_missionLedgerSettling; }

    // --- The current user and companion

    const std::optional<QString>& stateUserKey() const { return m_stateUserKey; }
    // Follows the profile: the key resolveV1StateUserKey gives for it (none for a guest).
    void setStateUserKey(const std::optional<QString>& key);
    const std::optional<QString>& selectedPackID() const { return m_selectedPackID; }
    void setSelectedPackID(const std::optional<QString>& packID);
    QString activeProgressionCompanionID() const;

    // --- Readers of the current user's records (starting values without a key or an entry)

    PlumoraCompanionCareState companionCareState(const QString& companionID) const;
    PlumoraCompanionProgressionState companionProgressionState(const QString& companionID) const;
    // The empty companion inventory without a key or an entry.
    PlumoraCompanionInventoryState inventoryState(const QString& companionID) const;
    // The user's ledger, or the default ledger.
    PlumoraInventoryLedgerState inventoryLedgerState(const QString& userKey) const;

    // --- The one way features change the current user's records. The closure runs once, only
    // with a state user key; a change is stored, stamped and written, then its push is asked
    // for; no change costs nothing.

    void updateCompanionCareState(const QString& companionID,
                                  const std::function<void(PlumoraCompanionCareState&)>& update);
    void
    updateCompanionProgressionState(const QString& companionID,
                                    const std::function<void(PlumoraCompanionProgressionState&)>& update);
    void updateInventoryState(const QString& companionID,
                              const std::function<void(PlumoraCompanionInventoryState&)>& update);
    // The account's inventory ledger (the default ledger when none is stored); a change stamps
    // the account state.
    void updateInventoryLedgerState(const std::function<void(PlumoraInventoryLedgerState&)>& update);
    // The current user's ledger (the empty ledger when absent), first rolled over to `now`; a
    // change stamps the account state. `calendar` is the user's time zone (production passes
    // the system's at each call).
    void updateMissionLedgerState(const QDateTime& now, const QTimeZone& calendar,
                                  const std::function<void(PlumoraMissionLedgerState&)>& update);

    // --- The mission ledger and food as features read them

    // Rolls the current user's ledger over to the local day and month of `now` and stores it
    // when that changed anything; nothing without a key.
    void refreshMissionLedgerStateIfNeeded(const QDateTime& now, const QTimeZone& calendar);
    // The current user's ledger rolled over to `now` and settled; the empty ledger while quests
    // are not enabled or without a key.
    PlumoraMissionLedgerState resolvedMissionLedgerState(const QDateTime& now, const QTimeZone& calendar);
    // The stored ledger settled for showing, without storing anything; the empty ledger while
    // quests are not enabled or without a key.
    PlumoraMissionLedgerState missionLedgerPresentationState(const QDateTime& now, const QTimeZone& calendar);
    // The current user's stored ledger as it is; the empty ledger while quests are not enabled
    // or without a key.
    PlumoraMissionLedgerState missionLedgerState() const;
    qint64 inventoryFoodQuantity(PlumoraInventoryFood food) const;

    // --- The maps themselves (for synchronisation and developer views)

    const CareStateByUserKey& careStateByUserKey() const { return m_careStateByUserKey; }
    void setCareStateByUserKey(const CareStateByUserKey& value);
    const ProgressionStateByUserKey& progressionStateByUserKey() const { return m_progressionStateByUserKey; }
    void setProgressionStateByUserKey(const ProgressionStateByUserKey& value);
    const InventoryStateByUserKey& inventoryStateByUserKey() const { return m_inventoryStateByUserKey; }
    void setInventoryStateByUserKey(const InventoryStateByUserKey& value);
    const InventoryLedgerStateByUserKey& inventoryLedgerStateByUserKey() const
    {
        return m_inventoryLedgerStateByUserKey;
    }
    void setInventoryLedgerStateByUserKey(const InventoryLedgerStateByUserKey& value);
    const MissionLedgerStateByUserKey& missionLedgerStateByUserKey() const
    {
        return m_missionLedgerStateByUserKey;
    }
    void setMissionLedgerStateByUserKey(const MissionLedgerStateByUserKey& value);

    // Stamps of the last local change (not observed).
    const CompanionStampsByUserKey& companionV1StateModifiedAtByUserKey() const { return m_companionStamps; }
    const AccountStampsByUserKey& accountV1StateModifiedAtByUserKey() const { return m_accountStamps; }
    void markCompanionV1StateModified(const QString& userKey, const QString& companionID,
                                      const QDateTime& at);
    void markAccountV1StateModified(const QString& userKey, const QDateTime& at);
    std::optional<QDateTime> companionV1StateModifiedAt(const QString& userKey,
                                                        const QString& companionID) const;
    std::optional<QDateTime> accountV1StateModifiedAt(const QString& userKey) const;

    // Care warnings and rescue.
    const ByCompanionID<ReferenceDate>& careWarningLastSentByCompanionID() const
    {
        return m_careWarningLastSent;
    }
    void setCareWarningLastSentByCompanionID(const ByCompanionID<ReferenceDate>& value);
    const std::set<QString>& companionsAwaitingRescue() const { return m_companionsAwaitingRescue; }
    void setCompanionsAwaitingRescue(const std::set<QString>& value);

    // Writers: each rewrites its whole map in the user defaults.
    void persistCareStateByUserKey();
    void persistProgressionStateByUserKey();
    void persistInventoryStateByUserKey();
    void persistInventoryLedgerStateByUserKey();
    void persistMissionLedgerStateByUserKey();
    void persistCompanionV1StateModifiedAtByUserKey();
    void persistAccountV1StateModifiedAtByUserKey();
    void persistCareWarningLastSent();

    // The older single-user layout, read once at construction, and its move to a user.
    UserStateLegacyLayout& legacyLayout() { return *m_legacyLayout; }
    const UserStateLegacyLayout& legacyLayout() const { return *m_legacyLayout; }

    // The entries the construction left out, by defaults key (paths name the user and companion).
    const UserStateLoadReport::Problems& loadProblems() const { return m_loadReport.problems(); }

    QString stateUserKeyForViews() const { return m_stateUserKey.value_or(QString()); }
    QStringList companionsAwaitingRescueForViews() const;

Q_SIGNALS:
    void stateUserKeyChanged();
    void activeProgressionCompanionIDChanged();
    void careStateByUserKeyChanged();
    // An update changed the current user's care value of the companion.
    void companionCareChanged(const QString& companionID, qint64 oldCare, qint64 newCare);
    void progressionStateByUserKeyChanged();
    void inventoryStateByUserKeyChanged();
    void inventoryLedgerStateByUserKeyChanged();
    void missionLedgerStateByUserKeyChanged();
    void careWarningLastSentByCompanionIDChanged();
    void companionsAwaitingRescueChanged();
    // A stored and stamped change of the current user's state wants to reach the backend (the
    // progression sync pushes it, debounced); sent only once the change and its stamp are
    // written, since the push reads them when it runs. Unheard, changes stay on this computer
    // until the next full sync.
    // One companion's progression, care or inventory changed.
    void companionStatePushWanted(const QString& companionID);
    // The account's mission ledger or inventory ledger changed.
    void accountStatePushWanted();

private:
    template <typename Value> typename PerUserStore<Value>::Map load(PerUserStore<Value>& store);
    void storeChangedMissionLedger(const QString& userKey, PlumoraMissionLedgerState ledger);
    void requestCompanionPush(const QString& companionID);
    void requestAccountPush();
    PlumoraMissionLedgerState storedMissionLedger(const QString& userKey) const;
    bool featureEnabled(PlumoraFeatureAvailability availability) const;

    Clock& m_clock;
    UserDefaults& m_defaults;
    UserStateLoadReport m_loadReport;
    PlumoraFeatureFlags m_featureFlags;
    MissionLedgerSettlingRelay m_missionLedgerSettling;

    std::optional<QString> m_stateUserKey;
    std::optional<QString> m_selectedPackID;

    PerUserStore<ByCompanionID<PlumoraCompanionCareState>> m_careStore;
    PerUserStore<ByCompanionID<PlumoraCompanionProgressionState>> m_progressionStore;
    PerUserStore<ByCompanionID<PlumoraCompanionInventoryState>> m_inventoryStore;
    PerUserStore<PlumoraInventoryLedgerState> m_inventoryLedgerStore;
    PerUserStore<PlumoraMissionLedgerState> m_missionLedgerStore;
    PerUserStore<ByCompanionID<ReferenceDate>> m_companionStampStore;
    PerUserStore<ReferenceDate> m_accountStampStore;
    PerUserStore<ReferenceDate> m_careWarningStore;

    CareStateByUserKey m_careStateByUserKey;
    ProgressionStateByUserKey m_progressionStateByUserKey;
    InventoryStateByUserKey m_inventoryStateByUserKey;
    InventoryLedgerStateByUserKey m_inventoryLedgerStateByUserKey;
    MissionLedgerStateByUserKey m_missionLedgerStateByUserKey;
    CompanionStampsByUserKey m_companionStamps;
    AccountStampsByUserKey m_accountStamps;
    ByCompanionID<ReferenceDate> m_careWarningLastSent;
    std::set<QString> m_companionsAwaitingRescue;

    // Made after the maps it moves into are read.
    std::unique_ptr<UserStateLegacyLayout> m_legacyLayout;
};

} // namespace plumora
