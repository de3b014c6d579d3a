#pragma once

#include "PlumoraCore/Models/PlumoraCompanionCareState.h"
#include "PlumoraCore/Models/PlumoraCompanionProgressionState.h"
#include "PlumoraCore/Models/PlumoraInventoryRecords.h"
#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <optional>

namespace plumora {

// One companion's engagement state as the backend keeps it for the signed-in user.
struct PlumoraSyncedCompanionV1State
{
    QString companionID;
    PlumoraCompanionProgressionState progression;
    PlumoraCompanionCareState care;
    PlumoraCompanionInventoryState inventory;
    // Loaded: the row's last write on the backend. Pushed: the caller's local change, the
    // answer when the backend sends no row back.
    QDateTime updatedAt;

    bool operator==(const PlumoraSyncedCompanionV1State&) const = default;
};

// The signed-in user's account-wide state as the backend keeps it.
struct PlumoraSyncedAccountV1State
{
    PlumoraMissionLedgerState missionLedger;
    PlumoraInventoryLedgerState inventoryLedger;
    // As for the companion state.
    QDateTime updatedAt;

    bool operator==(const PlumoraSyncedAccountV1State&) const = default;
};

// Everything the signed-in user has stored: one entry per companion row, and the account row
// when there is one.
struct PlumoraV1ProgressionSyncSnapshot
{
    std::map<QString, PlumoraSyncedCompanionV1State> companions;
    std::optional<PlumoraSyncedAccountV1State> account;

    bool operator==(const PlumoraV1ProgressionSyncSnapshot&) const = default;
};

} // namespace plumora
