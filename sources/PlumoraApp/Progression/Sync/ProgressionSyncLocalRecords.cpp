#include "PlumoraApp/Progression/Sync/ProgressionSyncLocalRecords.h"

#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"

#include <set>

namespace plumora {

namespace {

template <typename Record>
void addCompanionIDs(const ByUserKey<ByCompanionID<Record>>& map, const QString& userKey,
                     std::set<QString>& ids)
{
    if (const auto user = map.find(userKey); user != map.end())
        for (const auto& [companionID, record] : user->second)
            ids.insert(companionID);
}

} // namespace

ProgressionSyncLocalRecords::ProgressionSyncLocalRecords(const Parts& parts)
    : m_clock(parts.clock), m_userState(parts.userState)
{
}

std::vector<QString> ProgressionSyncLocalRecords::companionStateIDs(const QString& userKey) const
{
    std::set<QString> ids;
    addCompanionIDs(m_userState.progressionStateByUserKey(), userKey, ids);
    addCompanionIDs(m_userState.careStateByUserKey(), userKey, ids);
    addCompanionIDs(m_userState.inventoryStateByUserKey(), userKey, ids);
    return {ids.begin(), ids.end()};
}

PlumoraLocalCompanionV1State
ProgressionSyncLocalRecords::localCompanionState(const QString& userKey, const QString& companionID) const
{
    PlumoraLocalCompanionV1State state;
    if (auto progression = companionEntry(m_userState.progressionStateByUserKey(), userKey, companionID))
        state.progression = std::move(*progression);
    if (auto care = companionEntry(m_userState.careStateByUserKey(), userKey, companionID))
        state.care = std::move(*care);
    if (auto inventory = companionEntry(m_userState.inventoryStateByUserKey(), userKey, companionID))
        state.inventory = std::move(*inventory);
    return state;
}

PlumoraLocalAccountV1State ProgressionSyncLocalRecords::localAccountState(const QString& userKey) const
{
    PlumoraLocalAccountV1State state;
    const auto& missions = m_userState.missionLedgerStateByUserKey();
    if (const auto found = missions.find(userKey); found != missions.end())
        state.missionLedger = found->second;
    state.inventoryLedger = m_userState.inventoryLedgerState(userKey);
    return state;
}

void ProgressionSyncLocalRecords::ensureLocalV1SyncMetadata(const QString& userKey)
{
    using ProgressionSyncLocalState::localAccountStateIsMeaningful;
    using ProgressionSyncLocalState::localCompanionStateIsMeaningful;
    const QDateTime now = m_clock.now();
    bool stampedCompanion = false;
    for (const QString& companionID : companionStateIDs(userKey)) {
        if (m_userState.companionV1StateModifiedAt(userKey, companionID))
            continue;
        if (!localCompanionStateIsMeaningful(localCompanionState(userKey, companionID)))
            continue;
        m_userState.markCompanionV1StateModified(userKey, companionID, now);
        stampedCompanion = true;
    }
    if (stampedCompanion)
        m_userState.persistCompanionV1StateModifiedAtByUserKey();
    if (!m_userState.accountV1StateModifiedAt(userKey) &&
        localAccountStateIsMeaningful(localAccountState(userKey))) {
        m_userState.markAccountV1StateModified(userKey, now);
        m_userState.persistAccountV1StateModifiedAtByUserKey();
    }
}

} // namespace plumora
