#pragma once

#include "PlumoraCore/Models/PlumoraEngagementLedgerState.h"
#include "PlumoraServices/Backend/PlumoraV1ProgressionSyncServing.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <QString>

#include <optional>

namespace plumora {

class AppSettingsModel;
class Clock;
class CollectionSession;
class EmberSession;
class RewardGrantQueue;
class UserStateModel;

// The engagement ledger as the sync carries it: the ember streak, the accessory-parts
// collection and the reward grants. The live reward sessions hold the records of the features
// that are on; the only part of the progression that is merged with the backend's rather than
// taken whole.
class ProgressionSyncEngagement
{
public:
    // Everything outlives the part.
    struct Parts
    {
        Clock& clock;
        // The feature availabilities decide which ledgers come from live sessions.
        const AppSettingsModel& settings;
        EmberSession& ember;
        CollectionSession& collection;
        RewardGrantQueue& grants;
        UserStateModel& userState;
    };

    explicit ProgressionSyncEngagement(const Parts& parts);

    // The ember streak, the collection or the reward bundle is on.
    bool anyFeatureEnabled() const;
    // The engagement ledger the account record carries: the live sessions' records for the
    // features that are on, `preserving`'s for those that are off, and always the live grants.
    PlumoraEngagementLedgerState
    forSyncPayload(const std::optional<PlumoraEngagementLedgerState>& preserving) const;
    // Merges the snapshot's ledger into the live sessions and stores the merged records in the
    // user's inventory ledger, unstamped.
    void merge(const PlumoraV1ProgressionSyncSnapshot& snapshot, const QString& userKey);

private:
    bool enabled(PlumoraFeatureAvailability PlumoraFeatureFlags::*flag) const;

    Clock& m_clock;
    const AppSettingsModel& m_settings;
    EmberSession& m_ember;
    CollectionSession& m_collection;
    RewardGrantQueue& m_grants;
    UserStateModel& m_userState;
};

} // namespace plumora
