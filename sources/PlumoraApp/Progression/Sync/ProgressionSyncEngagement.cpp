#include "PlumoraApp/Progression/Sync/ProgressionSyncEngagement.h"

#include "PlumoraApp/Progression/Sync/ProgressionSyncMerge.h"
#include "PlumoraApp/Rewards/CollectionSession.h"
#include "PlumoraApp/Rewards/EmberSession.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

ProgressionSyncEngagement::ProgressionSyncEngagement(const Parts& parts)
    : m_clock(parts.clock), m_settings(parts.settings), m_ember(parts.ember), m_collection(parts.collection),
      m_grants(parts.grants), m_userState(parts.userState)
{
}

bool ProgressionSyncEngagement::enabled(PlumoraFeatureAvailability PlumoraFeatureFlags::*flag) const
{
    return m_settings.featureFlags().*flag == PlumoraFeatureAvailability::enabled;
}

bool ProgressionSyncEngagement::anyFeatureEnabled() const
{
    return enabled(&PlumoraFeatureFlags::emberStreak) || enabled(&PlumoraFeatureFlags::accessoryParts) ||
           enabled(&PlumoraFeatureFlags::questRewardBundle);
}

PlumoraEngagementLedgerState
ProgressionSyncEngagement::forSyncPayload(const std::optional<PlumoraEngagementLedgerState>& preserving) const
{
    PlumoraEngagementLedgerState payload;
    payload.ember = enabled(&PlumoraFeatureFlags::emberStreak)
                        ? m_ember.activeUserEmberState()
                        : (preserving ? preserving->ember : std::nullopt);
    payload.collection = enabled(&PlumoraFeatureFlags::accessoryParts)
                             ? std::optional(m_collection.activeState())
                             : (preserving ? preserving->collection : std::nullopt);
    // Grants always travel live: a grant confirmed here must reach every other device.
    payload.grants = m_grants.activeGrantLedgerState();
    return payload;
}

void ProgressionSyncEngagement::merge(const PlumoraV1ProgressionSyncSnapshot& snapshot,
                                      const QString& userKey)
{
    std::optional<PlumoraEmberState> ember = m_ember.activeUserEmberState();
    std::optional<PlumoraCollectionState> collection = m_collection.activeState();
    std::optional<PlumoraGrantLedgerState> grants = m_grants.activeGrantLedgerState();
    const std::optional<PlumoraEngagementLedgerState> remote =
        snapshot.account ? snapshot.account->inventoryLedger.engagement : std::nullopt;
    if (remote) {
        ember = ProgressionSyncMerge::mergeEmber(ember, remote->ember);
        collection = ProgressionSyncMerge::mergeCollection(collection, remote->collection);
        grants = ProgressionSyncMerge::mergeGrants(grants, remote->grants);
    }
    // Each session stores and persists its own record.
    if (ember)
        m_ember.setActiveUserEmberState(ember);
    if (collection)
        m_collection.setActiveCollectionState(*collection);
    if (grants)
        m_grants.setActiveGrantLedgerState(*grants);
    if (enabled(&PlumoraFeatureFlags::emberStreak))
        m_ember.reconcile(m_clock.now());

    // The stored ledger carries the merged records, unstamped: it is compared as it was.
    UserStateModel::InventoryLedgerStateByUserKey ledgers = m_userState.inventoryLedgerStateByUserKey();
    PlumoraInventoryLedgerState ledger = m_userState.inventoryLedgerState(userKey);
    ledger.engagement = forSyncPayload(ledger.engagement);
    ledgers[userKey] = std::move(ledger);
    m_userState.setInventoryLedgerStateByUserKey(ledgers);
    m_userState.persistInventoryLedgerStateByUserKey();
}

} // namespace plumora
