#pragma once

#include "PlumoraCore/Models/PlumoraCompanionCareState.h"
#include "PlumoraCore/Models/PlumoraCompanionProgressionState.h"
#include "PlumoraCore/Models/PlumoraInventoryRecords.h"
#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"

#include <QDateTime>

#include <optional>

namespace plumora {

// One companion's synchronised state as this machine holds it; starting values stand in for
// what is not stored.
struct PlumoraLocalCompanionV1State
{
    PlumoraCompanionProgressionState progression = PlumoraCompanionProgressionState::v1StartingState();
    PlumoraCompanionCareState care = PlumoraCompanionCareState::v1StartingState();
    PlumoraCompanionInventoryState inventory;

    bool operator==(const PlumoraLocalCompanionV1State&) const = default;
};

// The account's synchronised state as this machine holds it.
struct PlumoraLocalAccountV1State
{
    PlumoraMissionLedgerState missionLedger = PlumoraMissionLedgerState::empty();
    PlumoraInventoryLedgerState inventoryLedger = PlumoraInventoryLedgerState::defaultLedger();

    bool operator==(const PlumoraLocalAccountV1State&) const = default;
};

namespace ProgressionSyncLocalState {

// Starting state is never stamped and never sent: a new device must not overwrite what the
// backend holds with nothing.
bool localCompanionStateIsMeaningful(const PlumoraLocalCompanionV1State& state);
// An inventory ledger that carries an engagement ledger is always meaningful.
bool localAccountStateIsMeaningful(const PlumoraLocalAccountV1State& state);

// `time` is later than `other`; a missing time is the distant past. Exact, with no tolerance:
// local times come from this machine's clock, remote ones from the backend's.
bool isLater(const std::optional<QDateTime>& time, const std::optional<QDateTime>& other);

} // namespace ProgressionSyncLocalState

} // namespace plumora
