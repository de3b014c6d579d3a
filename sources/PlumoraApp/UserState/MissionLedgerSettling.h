#pragma once

#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"

#include <QDateTime>
#include <QTimeZone>

namespace plumora {

// Settles a rolled-over ledger: derived progress and the automatic claims. The progression part
// implements it; the per-user state asks it whenever it hands the ledger out.
class MissionLedgerSettling
{
public:
    virtual ~MissionLedgerSettling();
    // Settles and stores the current user's ledger.
    virtual void reconcileMissionLedgerStateIfNeeded(const QDateTime& now, const QTimeZone& calendar) = 0;
    // A settled copy of `ledger` for showing; nothing is stored or paid.
    virtual PlumoraMissionLedgerState
    settledMissionLedgerPresentationState(const PlumoraMissionLedgerState& ledger, const QDateTime& now,
                                          const QTimeZone& calendar) = 0;
};

} // namespace plumora
