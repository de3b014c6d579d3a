#pragma once

#include "PlumoraServices/Backend/PlumoraV1ProgressionSyncServing.h"

#include <QString>

namespace plumora {

class ProgressionSyncEngagement;
class UserStateModel;

// Adopting a newer remote record: direct writes of the per-user maps, stamped with the record's
// own time so that the next pass finds both sides equal, and asking for no push.
class ProgressionSyncAdoption
{
public:
    // Both outlive the part.
    struct Parts
    {
        UserStateModel& userState;
        // The records of enabled features come from the live sessions.
        const ProgressionSyncEngagement& engagement;
    };

    explicit ProgressionSyncAdoption(const Parts& parts);

    void applyRemoteCompanionState(const PlumoraSyncedCompanionV1State& remote, const QString& userKey);
    void applyRemoteAccountState(const PlumoraSyncedAccountV1State& remote, const QString& userKey);

private:
    UserStateModel& m_userState;
    const ProgressionSyncEngagement& m_engagement;
};

} // namespace plumora
