#include "PlumoraCore/Models/PlumoraInventoryRecords.h"

#include "PlumoraAppSupport/JsonRecord.h"

namespace plumora {

namespace PlumoraInventoryFoods {

const std::map<PlumoraInventoryFood, qint64>& defaultCounts()
{
    static const std::map<PlumoraInventoryFood, qint64> counts{
        {PlumoraInventoryFood::apple, 5},   {PlumoraInventoryFood::cookie, 3},
        {PlumoraInventoryFood::fish, 8},    {PlumoraInventoryFood::cake, 1},
        {PlumoraInventoryFood::carrot, 12}, {PlumoraInventoryFood::starCandy, 2}};
    return counts;
}

qint64 defaultCount(PlumoraInventoryFood food)
{
    return defaultCounts().at(food);
}

} // namespace PlumoraInventoryFoods

namespace {

std::set<QString> decodeTextSet(const Json& object, std::string_view key)
{
    const auto list = readArray<QString>(object, key);
    return {list.begin(), list.end()};
}

Json encodeTextSet(const std::set<QString>& values)
{
    Json array = Json::array();
    for (const QString& value : values)
        array.push_back(value.toStdString());
    return array;
}

// An enum-keyed map as a flat array: raw value, count, raw value, count, ...
template <typename Enum> std::map<Enum, qint64> decodeFlatCounts(const Json& object, std::string_view key)
{
    const Json array = readRequired<Json>(object, key);
    try {
        if (!array.is_array())
            throw JsonDecodeError({}, "expected an array of names and counts");
        if (array.size() % 2 != 0)
            throw JsonDecodeError({}, "a name without its count");
        std::map<Enum, qint64> result;
        for (std::size_t index = 0; index < array.size(); index += 2) {
            try {
                result[record::decode<Enum>(array[index])] = decodeInteger<qint64>(array[index + 1]);
            } catch (const JsonDecodeError& error) {
                throw error.withinIndex(index);
            }
        }
        return result;
    } catch (const JsonDecodeError& error) {
        throw error.within(key);
    }
}

template <typename Enum> Json encodeFlatCounts(const std::map<Enum, qint64>& counts)
{
    Json array = Json::array();
    for (const auto& [name, count] : counts) {
        array.push_back(rawValue(name).toStdString());
        array.push_back(count);
    }
    return array;
}

} // namespace

PlumoraCompanionInventoryState PlumoraCompanionInventoryState::fromJson(const Json& value)
{
    requireObject(value);
    PlumoraCompanionInventoryState state;
    try {
        if (const auto found = value.find("equippedAccessory"); found != value.end() && !found->is_null())
            state.equippedAccessory = record::decode<PlumoraInventoryAccessory>(*found);
    } catch (const JsonDecodeError& error) {
        throw error.within("equippedAccessory");
    }
    state.equippedAccessoryIDs = decodeTextSet(value, "equippedAccessoryIDs");
    state.selectedAccessoryVariations =
        record::decode<std::map<QString, QString>>(readRequired<Json>(value, "selectedAccessoryVariations"));
    state.firstEquippedAccessoryIDs = decodeTextSet(value, "firstEquippedAccessoryIDs");
    return state;
}

Json PlumoraCompanionInventoryState::toJson() const
{
    Json object{{"equippedAccessoryIDs", encodeTextSet(equippedAccessoryIDs)},
                {"selectedAccessoryVariations", record::encode(selectedAccessoryVariations)},
                {"firstEquippedAccessoryIDs", encodeTextSet(firstEquippedAccessoryIDs)}};
    if (equippedAccessory)
        object["equippedAccessory"] = rawValue(*equippedAccessory).toStdString();
    return object;
}

PlumoraInventoryLedgerState PlumoraInventoryLedgerState::fromJson(const Json& value, JsonDateStrategy dates)
{
    requireObject(value);
    PlumoraInventoryLedgerState ledger;
    ledger.accessoryParts = decodeFlatCounts<PlumoraInventoryAccessory>(value, "accessoryParts");
    ledger.foodCounts = decodeFlatCounts<PlumoraInventoryFood>(value, "foodCounts");
    try {
        if (const auto found = value.find("engagement"); found != value.end() && !found->is_null())
            ledger.engagement = record::decode<PlumoraEngagementLedgerState>(*found, dates);
    } catch (const JsonDecodeError& error) {
        throw error.within("engagement");
    }
    return ledger;
}

Json PlumoraInventoryLedgerState::toJson(JsonDateStrategy dates) const
{
    Json object{{"accessoryParts", encodeFlatCounts(accessoryParts)},
                {"foodCounts", encodeFlatCounts(foodCounts)}};
    if (engagement)
        object["engagement"] = record::encode(*engagement, dates);
    return object;
}

} // namespace plumora
