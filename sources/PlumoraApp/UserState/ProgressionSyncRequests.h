#pragma once

#include <QString>

namespace plumora {

// Asks for the current user's changed state to reach the backend. The per-user state asks
// after each stored and stamped change; the progression sync implements it (debounced pushes).
class ProgressionSyncRequests
{
public:
    virtual ~ProgressionSyncRequests() = default;
    // One companion's progression, care or inventory changed.
    virtual void scheduleCompanionV1StateSyncIfNeeded(const QString& companionID) = 0;
    // The account's mission ledger or inventory ledger changed.
    virtual void scheduleAccountV1StateSyncIfNeeded() = 0;
};

} // namespace plumora
