// The engagement ledger the account record carries.
#include "PlumoraApp/Progression/Sync/ProgressionSync.h"

#include "PlumoraApp/Rewards/CollectionSession.h"
#include "PlumoraApp/Rewards/EmberSession.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"

namespace plumora {

PlumoraEngagementLedgerState
ProgressionSync::engagementForSyncPayload(const std::optional<PlumoraEngagementLedgerState>& preserving) const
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

} // namespace plumora
