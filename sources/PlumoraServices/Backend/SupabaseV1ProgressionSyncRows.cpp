#include "PlumoraServices/Backend/SupabaseV1ProgressionSyncRows.h"

#include "PlumoraAppSupport/JsonRecord.h"

namespace plumora::V1ProgressionSyncRows {

namespace {

constexpr JsonDateStrategy columnDates = JsonDateStrategy::utcMillisecondText;

// A column's record: encoded, then required to be an object.
template <typename Record> Json columnObject(const Record& value, std::string_view column)
{
    Json object = record::encode(value, columnDates);
    if (!object.is_object())
        throw JsonDecodeError(std::string(column), "the record is not a JSON object");
    return object;
}

template <typename Record> Record columnRecord(const Json& value, std::string_view column)
{
    try {
        return record::decode<Record>(value, columnDates);
    } catch (const JsonDecodeError& error) {
        throw error.within(column);
    }
}

template <typename Row> std::vector<Row> rowsOf(const Json& reply)
{
    std::vector<Row> rows;
    if (reply.is_null())
        return rows;
    if (!reply.is_array())
        throw JsonDecodeError({}, "the answer is not a list of rows");
    for (std::size_t index = 0; index < reply.size(); ++index) {
        try {
            rows.push_back(Row::decode(reply[index]));
        } catch (const JsonDecodeError& error) {
            throw error.withinIndex(index);
        }
    }
    return rows;
}

} // namespace

QString ownerText(const QUuid& userID)
{
    return userID.toString(QUuid::WithoutBraces).toUpper();
}

CompanionRow CompanionRow::decode(const Json& row)
{
    requireObject(row);
    return CompanionRow{readRequired<QString>(row, "companion_id"),
                        readRequired<Json>(row, "progression_state"), readRequired<Json>(row, "care_state"),
                        readRequired<Json>(row, "inventory_state"),
                        readRequired<QDateTime>(row, "updated_at")};
}

PlumoraSyncedCompanionV1State CompanionRow::state() const
{
    return PlumoraSyncedCompanionV1State{
        companionID, columnRecord<PlumoraCompanionProgressionState>(progressionState, "progression_state"),
        columnRecord<PlumoraCompanionCareState>(careState, "care_state"),
        columnRecord<PlumoraCompanionInventoryState>(inventoryState, "inventory_state"), updatedAt};
}

AccountRow AccountRow::decode(const Json& row)
{
    requireObject(row);
    return AccountRow{readRequired<Json>(row, "mission_ledger"), readRequired<Json>(row, "inventory_ledger"),
                      readRequired<QDateTime>(row, "updated_at")};
}

PlumoraSyncedAccountV1State AccountRow::state() const
{
    return PlumoraSyncedAccountV1State{
        columnRecord<PlumoraMissionLedgerState>(missionLedger, "mission_ledger"),
        columnRecord<PlumoraInventoryLedgerState>(inventoryLedger, "inventory_ledger"), updatedAt};
}

CompanionMutation CompanionMutation::of(const QUuid& userID, const PlumoraSyncedCompanionV1State& state)
{
    return CompanionMutation{userID, state.companionID, columnObject(state.progression, "progression_state"),
                             columnObject(state.care, "care_state"),
                             columnObject(state.inventory, "inventory_state")};
}

Json CompanionMutation::encoded() const
{
    return Json{{"user_id", ownerText(userID).toStdString()},
                {"companion_id", companionID.toStdString()},
                {"progression_state", progressionState},
                {"care_state", careState},
                {"inventory_state", inventoryState}};
}

AccountMutation AccountMutation::of(const QUuid& userID, const PlumoraSyncedAccountV1State& state)
{
    return AccountMutation{userID, columnObject(state.missionLedger, "mission_ledger"),
                           columnObject(state.inventoryLedger, "inventory_ledger")};
}

Json AccountMutation::encoded() const
{
    return Json{{"user_id", ownerText(userID).toStdString()},
                {"mission_ledger", missionLedger},
                {"inventory_ledger", inventoryLedger}};
}

std::vector<CompanionRow> companionRows(const Json& reply)
{
    return rowsOf<CompanionRow>(reply);
}

std::vector<AccountRow> accountRows(const Json& reply)
{
    return rowsOf<AccountRow>(reply);
}

} // namespace plumora::V1ProgressionSyncRows
