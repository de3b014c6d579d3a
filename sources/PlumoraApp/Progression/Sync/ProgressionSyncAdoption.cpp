#include "PlumoraApp/Progression/Sync/ProgressionSyncAdoption.h"

#include "PlumoraApp/Progression/Sync/ProgressionSyncEngagement.h"
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

ProgressionSyncAdoption::ProgressionSyncAdoption(const Parts& parts)
    : m_userState(parts.userState), m_engagement(parts.engagement)
{
}

// The wardrobe puts the adopted inventory on the visible companion when the inventory map
// changes, for the current user only.
void ProgressionSyncAdoption::applyRemoteCompanionState(const PlumoraSyncedCompanionV1State& remote,
                                                        const QString& userKey)
{
    UserStateModel::ProgressionStateByUserKey progression = m_userState.progressionStateByUserKey();
    progression[userKey][remote.companionID] = remote.progression;
    UserStateModel::CareStateByUserKey care = m_userState.careStateByUserKey();
    care[userKey][remote.companionID] = remote.care;
    UserStateModel::InventoryStateByUserKey inventory = m_userState.inventoryStateByUserKey();
    inventory[userKey][remote.companionID] = remote.inventory;
    m_userState.setProgressionStateByUserKey(progression);
    m_userState.setCareStateByUserKey(care);
    m_userState.setInventoryStateByUserKey(inventory);
    m_userState.markCompanionV1StateModified(userKey, remote.companionID, remote.updatedAt);
    m_userState.persistProgressionStateByUserKey();
    m_userState.persistCareStateByUserKey();
    m_userState.persistInventoryStateByUserKey();
    m_userState.persistCompanionV1StateModifiedAtByUserKey();
}

void ProgressionSyncAdoption::applyRemoteAccountState(const PlumoraSyncedAccountV1State& remote,
                                                      const QString& userKey)
{
    UserStateModel::MissionLedgerStateByUserKey missions = m_userState.missionLedgerStateByUserKey();
    missions[userKey] = remote.missionLedger;
    UserStateModel::InventoryLedgerStateByUserKey ledgers = m_userState.inventoryLedgerStateByUserKey();
    PlumoraInventoryLedgerState& ledger = ledgers[userKey] = remote.inventoryLedger;
    // The records of enabled features come from the live sessions, which the engagement merge
    // has already brought up to date; disabled ones keep the backend's.
    if (m_engagement.anyFeatureEnabled())
        ledger.engagement = m_engagement.forSyncPayload(remote.inventoryLedger.engagement);
    m_userState.setMissionLedgerStateByUserKey(missions);
    m_userState.setInventoryLedgerStateByUserKey(ledgers);
    m_userState.markAccountV1StateModified(userKey, remote.updatedAt);
    m_userState.persistMissionLedgerStateByUserKey();
    m_userState.persistInventoryLedgerStateByUserKey();
    m_userState.persistAccountV1StateModifiedAtByUserKey();
}

} // namespace plumora
