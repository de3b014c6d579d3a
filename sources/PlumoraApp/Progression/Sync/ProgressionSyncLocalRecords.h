#pragma once

#include "PlumoraApp/Progression/Sync/ProgressionSyncLocalState.h"

#include <QString>

#include <vector>

namespace plumora {

class Clock;
class UserStateModel;

// The signed-in user's local state as the sync compares it with the backend's, read from the
// per-user maps (reading stores nothing), and the stamping of what was never stamped.
class ProgressionSyncLocalRecords
{
public:
    // Both outlive the part.
    struct Parts
    {
        Clock& clock;
        UserStateModel& userState;
    };

    explicit ProgressionSyncLocalRecords(const Parts& parts);

    // Every companion with a progression, care or inventory entry for the user, in text order.
    std::vector<QString> companionStateIDs(const QString& userKey) const;
    PlumoraLocalCompanionV1State localCompanionState(const QString& userKey,
                                                     const QString& companionID) const;
    PlumoraLocalAccountV1State localAccountState(const QString& userKey) const;
    // Stamps local state that is meaningful but was never stamped with the current time, so
    // progress that predates the sync wins over older remote records.
    void ensureLocalV1SyncMetadata(const QString& userKey);

private:
    Clock& m_clock;
    UserStateModel& m_userState;
};

} // namespace plumora
