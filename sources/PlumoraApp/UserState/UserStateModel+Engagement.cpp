// The read side of the engagement loop for the current user: the mission ledger and food counts.
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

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
    if (m_missionLedgerSettling)
        m_missionLedgerSettling->reconcileMissionLedgerStateIfNeeded(now, calendar);
    return storedMissionLedger(*m_stateUserKey);
}

PlumoraMissionLedgerState UserStateModel::missionLedgerPresentationState(const QDateTime& now,
                                                                         const QTimeZone& calendar)
{
    if (!featureEnabled(m_featureFlags.quests) || !m_stateUserKey)
        return PlumoraMissionLedgerState::empty();
    const PlumoraMissionLedgerState stored = storedMissionLedger(*m_stateUserKey);
    return m_missionLedgerSettling
               ? m_missionLedgerSettling->settledMissionLedgerPresentationState(stored, now, calendar)
               : stored;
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

} // namespace plumora
