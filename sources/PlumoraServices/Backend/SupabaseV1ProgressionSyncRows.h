#pragma once

#include "PlumoraAppSupport/Json.h"
#include "PlumoraServices/Backend/PlumoraV1ProgressionSyncSnapshot.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <vector>

namespace plumora {

// The rows of "user_companion_v1_state" and "user_account_v1_state" and the bodies that write
// them. Each JSON column holds its record whole, as the record's own object, with the dates
// inside as UTC text; `updated_at` is the backend's and is never sent. Every read key must be
// there; a column that is null or does not decode into its record fails the row.
namespace V1ProgressionSyncRows {

inline constexpr auto companionTable = "user_companion_v1_state";
inline constexpr auto accountTable = "user_account_v1_state";
// The columns read back, as the request's "select".
inline constexpr auto companionColumns =
    "companion_id,progression_state,care_state,inventory_state,updated_at";
inline constexpr auto accountColumns = "mission_ledger,inventory_ledger,updated_at";

struct CompanionRow
{
    QString companionID;
    Json progressionState;
    Json careState;
    Json inventoryState;
    QDateTime updatedAt;

    // Throws JsonDecodeError naming the row's member at fault.
    static CompanionRow decode(const Json& row);
    // The columns decoded into their records; throws JsonDecodeError naming the column.
    PlumoraSyncedCompanionV1State state() const;
};

struct AccountRow
{
    Json missionLedger;
    Json inventoryLedger;
    QDateTime updatedAt;

    static AccountRow decode(const Json& row);
    PlumoraSyncedAccountV1State state() const;
};

struct CompanionMutation
{
    QUuid userID;
    QString companionID;
    Json progressionState;
    Json careState;
    Json inventoryState;

    // The state's records as column objects; throws JsonDecodeError when one is not an object.
    static CompanionMutation of(const QUuid& userID, const PlumoraSyncedCompanionV1State& state);
    Json encoded() const;
};

struct AccountMutation
{
    QUuid userID;
    Json missionLedger;
    Json inventoryLedger;

    static AccountMutation of(const QUuid& userID, const PlumoraSyncedAccountV1State& state);
    Json encoded() const;
};

// An answer's rows; anything but a list of rows throws JsonDecodeError naming the index. No
// body at all is no rows.
std::vector<CompanionRow> companionRows(const Json& reply);
std::vector<AccountRow> accountRows(const Json& reply);

// The owner key of every request: the user's UUID in upper case.
QString ownerText(const QUuid& userID);

} // namespace V1ProgressionSyncRows

} // namespace plumora
