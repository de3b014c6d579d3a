#include "PlumoraApp/UserState/UserStateModel.h"

#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraApp/UserState/UserStateLegacyLayout.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraAppSupport/UserDefaults.h"

namespace plumora {

UserStateModel::UserStateModel(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_defaults(parts.defaults), m_loadReport(parts.diagnostics),
      m_stateUserKey(std::move(parts.initialStateUserKey)),
      m_careStore(parts.defaults, UserStateKeys::careState),
      m_progressionStore(parts.defaults, UserStateKeys::progressionState),
      m_inventoryStore(parts.defaults, UserStateKeys::inventoryState),
      m_inventoryLedgerStore(parts.defaults, UserStateKeys::inventoryLedgerState),
      m_missionLedgerStore(parts.defaults, UserStateKeys::missionLedgerState),
      m_companionStampStore(parts.defaults, UserStateKeys::companionV1StateModifiedAt),
      m_accountStampStore(parts.defaults, UserStateKeys::accountV1StateModifiedAt),
      m_careWarningStore(parts.defaults, UserStateKeys::careWarningLastSent)
{
    m_inventoryLedgerStateByUserKey = load(m_inventoryLedgerStore);
    m_inventoryStateByUserKey = load(m_inventoryStore);
    m_progressionStateByUserKey = load(m_progressionStore);
    m_careStateByUserKey = load(m_careStore);
    m_careWarningLastSent = load(m_careWarningStore);
    m_missionLedgerStateByUserKey = load(m_missionLedgerStore);
    m_companionStamps = load(m_companionStampStore);
    m_accountStamps = load(m_accountStampStore);
    m_legacyLayout = std::make_unique<UserStateLegacyLayout>(UserStateLegacyLayout::Needs{
        .model = *this,
        .clock = parts.clock,
        .defaults = parts.defaults,
        .loadReport = m_loadReport,
        .care = {m_careStateByUserKey, m_careStore, &UserStateModel::careStateByUserKeyChanged},
        .progression = {m_progressionStateByUserKey, m_progressionStore,
                        &UserStateModel::progressionStateByUserKeyChanged},
        .inventory = {m_inventoryStateByUserKey, m_inventoryStore,
                      &UserStateModel::inventoryStateByUserKeyChanged},
        .inventoryLedgers = m_inventoryLedgerStateByUserKey,
        .inventoryLedgerStore = m_inventoryLedgerStore,
    });
    if (m_stateUserKey)
        m_legacyLayout->migrateLegacyV1StateToUserIfNeeded(*m_stateUserKey);
}

UserStateModel::~UserStateModel() = default;

template <typename Value> typename PerUserStore<Value>::Map UserStateModel::load(PerUserStore<Value>& store)
{
    auto map = store.load();
    m_loadReport.noteProblemsOf(store);
    return map;
}

// --- The current user and companion

void UserStateModel::setStateUserKey(const std::optional<QString>& key)
{
    if (published::assignValue(m_stateUserKey, key))
        Q_EMIT stateUserKeyChanged();
}

void UserStateModel::setSelectedPackID(const std::optional<QString>& packID)
{
    const QString before = activeProgressionCompanionID();
    m_selectedPackID = packID;
    if (activeProgressionCompanionID() != before)
        Q_EMIT activeProgressionCompanionIDChanged();
}

QString UserStateModel::activeProgressionCompanionID() const
{
    return plumora::activeProgressionCompanionID(m_selectedPackID);
}

// --- Readers

namespace {
template <typename Record>
std::optional<Record> companionEntry(const ByUserKey<ByCompanionID<Record>>& map,
                                     const std::optional<QString>& userKey, const QString& companionID)
{
    if (!userKey)
        return std::nullopt;
    const auto user = map.find(*userKey);
    if (user == map.end())
        return std::nullopt;
    const auto companion = user->second.find(companionID);
    if (companion == user->second.end())
        return std::nullopt;
    return companion->second;
}
} // namespace

PlumoraCompanionCareState UserStateModel::companionCareState(const QString& companionID) const
{
    return companionEntry(m_careStateByUserKey, m_stateUserKey, companionID)
        .value_or(PlumoraCompanionCareState::v1StartingState());
}

PlumoraCompanionProgressionState UserStateModel::companionProgressionState(const QString& companionID) const
{
    return companionEntry(m_progressionStateByUserKey, m_stateUserKey, companionID)
        .value_or(PlumoraCompanionProgressionState::v1StartingState());
}

PlumoraCompanionInventoryState UserStateModel::inventoryState(const QString& companionID) const
{
    return companionEntry(m_inventoryStateByUserKey, m_stateUserKey, companionID)
        .value_or(PlumoraCompanionInventoryState{});
}

PlumoraInventoryLedgerState UserStateModel::inventoryLedgerState(const QString& userKey) const
{
    const auto found = m_inventoryLedgerStateByUserKey.find(userKey);
    return found == m_inventoryLedgerStateByUserKey.end() ? PlumoraInventoryLedgerState::defaultLedger()
                                                          : found->second;
}

// --- Observed maps

void UserStateModel::setCareStateByUserKey(const CareStateByUserKey& value)
{
    if (published::assignValue(m_careStateByUserKey, value))
        Q_EMIT careStateByUserKeyChanged();
}

void UserStateModel::setProgressionStateByUserKey(const ProgressionStateByUserKey& value)
{
    if (published::assignValue(m_progressionStateByUserKey, value))
        Q_EMIT progressionStateByUserKeyChanged();
}

void UserStateModel::setInventoryStateByUserKey(const InventoryStateByUserKey& value)
{
    if (published::assignValue(m_inventoryStateByUserKey, value))
        Q_EMIT inventoryStateByUserKeyChanged();
}

void UserStateModel::setInventoryLedgerStateByUserKey(const InventoryLedgerStateByUserKey& value)
{
    if (published::assignValue(m_inventoryLedgerStateByUserKey, value))
        Q_EMIT inventoryLedgerStateByUserKeyChanged();
}

void UserStateModel::setMissionLedgerStateByUserKey(const MissionLedgerStateByUserKey& value)
{
    if (published::assignValue(m_missionLedgerStateByUserKey, value))
        Q_EMIT missionLedgerStateByUserKeyChanged();
}

void UserStateModel::setCareWarningLastSentByCompanionID(const ByCompanionID<ReferenceDate>& value)
{
    if (published::assignValue(m_careWarningLastSent, value))
        Q_EMIT careWarningLastSentByCompanionIDChanged();
}

void UserStateModel::setCompanionsAwaitingRescue(const std::set<QString>& value)
{
    if (published::assignValue(m_companionsAwaitingRescue, value))
        Q_EMIT companionsAwaitingRescueChanged();
}

QStringList UserStateModel::companionsAwaitingRescueForViews() const
{
    return QStringList(m_companionsAwaitingRescue.begin(), m_companionsAwaitingRescue.end());
}

// --- Stamps

void UserStateModel::markCompanionV1StateModified(const QString& userKey, const QString& companionID,
                                                  const QDateTime& at)
{
    m_companionStamps[userKey][companionID] = ReferenceDate(at);
}

void UserStateModel::markAccountV1StateModified(const QString& userKey, const QDateTime& at)
{
    m_accountStamps[userKey] = ReferenceDate(at);
}

std::optional<QDateTime> UserStateModel::companionV1StateModifiedAt(const QString& userKey,
                                                                    const QString& companionID) const
{
    const std::optional<ReferenceDate> stamp = companionEntry(m_companionStamps, userKey, companionID);
    return stamp ? std::optional(stamp->toDateTime()) : std::nullopt;
}

std::optional<QDateTime> UserStateModel::accountV1StateModifiedAt(const QString& userKey) const
{
    const auto found = m_accountStamps.find(userKey);
    if (found == m_accountStamps.end())
        return std::nullopt;
    return found->second.toDateTime();
}

// --- Writers

void UserStateModel::persistCareStateByUserKey()
{
    m_careStore.write(m_careStateByUserKey);
}

void UserStateModel::persistProgressionStateByUserKey()
{
    m_progressionStore.write(m_progressionStateByUserKey);
}

void UserStateModel::persistInventoryStateByUserKey()
{
    m_inventoryStore.write(m_inventoryStateByUserKey);
}

void UserStateModel::persistInventoryLedgerStateByUserKey()
{
    m_inventoryLedgerStore.write(m_inventoryLedgerStateByUserKey);
}

void UserStateModel::persistMissionLedgerStateByUserKey()
{
    m_missionLedgerStore.write(m_missionLedgerStateByUserKey);
}

void UserStateModel::persistCompanionV1StateModifiedAtByUserKey()
{
    m_companionStampStore.write(m_companionStamps);
}

void UserStateModel::persistAccountV1StateModifiedAtByUserKey()
{
    m_accountStampStore.write(m_accountStamps);
}

void UserStateModel::persistCareWarningLastSent()
{
    m_careWarningStore.write(m_careWarningLastSent);
}

bool UserStateModel::featureEnabled(PlumoraFeatureAvailability availability) const
{
    return availability == PlumoraFeatureAvailability::enabled;
}

// --- The read side of the engagement loop for the current user: the mission ledger and food
// counts.

MissionLedgerSettling::~MissionLedgerSettling() = default;

PlumoraMissionLedgerState UserStateModel::missionLedgerState() const
{
    if (!featureEnabled(m_featureFlags.quests) || !m_stateUserKey)
        return PlumoraMissionLedgerState::empty();
    return storedMissionLedger(*m_stateUserKey);
}

PlumoraMissionLedgerState UserStateModel::resolvedMissionLedgerState(const QDateTime& now,
                                                                     const QTimeZone& calendar)
{
    if (!featureEnabled(m_featureFlags.quests) || !m_stateUserKey)
        return PlumoraMissionLedgerState::empty();
    refreshMissionLedgerStateIfNeeded(now, calendar);
    m_missionLedgerSettling.reconcileMissionLedgerStateIfNeeded(now, calendar);
    return storedMissionLedger(*m_stateUserKey);
}

PlumoraMissionLedgerState UserStateModel::missionLedgerPresentationState(const QDateTime& now,
                                                                         const QTimeZone& calendar)
{
    if (!featureEnabled(m_featureFlags.quests) || !m_stateUserKey)
        return PlumoraMissionLedgerState::empty();
    const PlumoraMissionLedgerState stored = storedMissionLedger(*m_stateUserKey);
    return m_missionLedgerSettling.settledMissionLedgerPresentationState(stored, now, calendar);
}

PlumoraMissionLedgerState UserStateModel::storedMissionLedger(const QString& userKey) const
{
    const auto stored = m_missionLedgerStateByUserKey.find(userKey);
    return stored == m_missionLedgerStateByUserKey.end() ? PlumoraMissionLedgerState::empty()
                                                         : stored->second;
}

qint64 UserStateModel::inventoryFoodQuantity(PlumoraInventoryFood food) const
{
    const auto& counts = m_stateUserKey ? inventoryLedgerState(*m_stateUserKey).foodCounts
                                        : PlumoraInventoryFoods::defaultCounts();
    const auto found = counts.find(food);
    return found != counts.end() ? found->second : PlumoraInventoryFoods::defaultCount(food);
}

// --- The update operations: the one way features change the current user's records.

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
    Q_EMIT companionStatePushWanted(companionID);
}

void UserStateModel::requestAccountPush()
{
    Q_EMIT accountStatePushWanted();
}

} // namespace plumora
