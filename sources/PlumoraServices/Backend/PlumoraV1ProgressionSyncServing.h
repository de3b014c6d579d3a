#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/Backend/PlumoraV1ProgressionSyncSnapshot.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

namespace plumora {

// Where the signed-in user's progression, care, inventory and ledgers are kept between
// machines. It stores and hands back; deciding which side is newer is the caller's.
class PlumoraV1ProgressionSyncServing
{
public:
    virtual ~PlumoraV1ProgressionSyncServing() = default;

    // Every companion row and the account row of the signed-in user; all of it or a failure.
    virtual QCoro::Task<PlumoraV1ProgressionSyncSnapshot> loadSnapshot(TaskContext context) = 0;
    // Writes one companion's state; answers the backend's time of the write.
    virtual QCoro::Task<QDateTime> upsertCompanionState(TaskContext context,
                                                        PlumoraSyncedCompanionV1State state) = 0;
    // Writes the account state; answers the backend's time of the write.
    virtual QCoro::Task<QDateTime> upsertAccountState(TaskContext context,
                                                      PlumoraSyncedAccountV1State state) = 0;
};

} // namespace plumora
