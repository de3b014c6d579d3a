#include "PlumoraApp/UserState/MissionLedgerSettlingRelay.h"

namespace plumora {

void MissionLedgerSettlingRelay::reconcileMissionLedgerStateIfNeeded(const QDateTime& now,
                                                                     const QTimeZone& calendar)
{
    if (target())
        target()->reconcileMissionLedgerStateIfNeeded(now, calendar);
}

PlumoraMissionLedgerState MissionLedgerSettlingRelay::settledMissionLedgerPresentationState(
    const PlumoraMissionLedgerState& ledger, const QDateTime& now, const QTimeZone& calendar)
{
    return target() ? target()->settledMissionLedgerPresentationState(ledger, now, calendar) : ledger;
}

} // namespace plumora
