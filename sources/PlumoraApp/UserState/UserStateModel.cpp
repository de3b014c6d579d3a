#include "PlumoraApp/UserState/UserStateModel.h"

#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraApp/UserState/UserStateLegacyLayout.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraAppSupport/UserDefaults.h"

namespace plumora {

UserStateModel::UserStateModel(Clock& clock, UserDefaults& defaults,
                               std::optional<QString> initialStateUserKey,
                               PlumoraDiagnosticsStore* diagnostics, QObject* parent)
    : QObject(parent), m_clock(clock), m_defaults(defaults), m_loadReport(diagnostics),
      m_stateUserKey(std::move(initialStateUserKey)), m_careStore(defaults, UserStateKeys::careState),
      m_progressionStore(defaults, UserStateKeys::progressionState),
      m_inventoryStore(defaults, UserStateKeys::inventoryState),
      m_inventoryLedgerStore(defaults, UserStateKeys::inventoryLedgerState),
      m_missionLedgerStore(defaults, UserStateKeys::missionLedgerState),
      m_companionStampStore(defaults, UserStateKeys::companionV1StateModifiedAt),
      m_accountStampStore(defaults, UserStateKeys::accountV1StateModifiedAt),
      m_careWarningStore(defaults, UserStateKeys::careWarningLastSent)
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
        .clock = clock,
        .defaults = defaults,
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

} // namespace plumora
