#pragma once

#include "PlumoraApp/UserState/MissionLedgerSettling.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The ledger's settling as the per-user state holds it from its construction on. The progression
// settles it, and is built after the state and from it: the state owns the relay and the
// progression's composition joins the progression for its lifetime (Joined). Until one joins,
// and after it leaves, the ledger is only rolled over: nothing is settled and the stored ledger
// is shown as it is. Main thread.
class MissionLedgerSettlingRelay final : public MissionLedgerSettling,
                                         public JoinedRelay<MissionLedgerSettling>
{
public:
    void reconcileMissionLedgerStateIfNeeded(const QDateTime& now, const QTimeZone& calendar) override;
    PlumoraMissionLedgerState settledMissionLedgerPresentationState(const PlumoraMissionLedgerState& ledger,
                                                                    const QDateTime& now,
                                                                    const QTimeZone& calendar) override;
};

} // namespace plumora
