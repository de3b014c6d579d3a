#pragma once

// The one coder of JSON value records. A record lists its members once, in jsonFields();
// decoding, encoding and hashing walk that list, so a record cannot forget a member in one of
// them. Equality is the record's defaulted ==.
//
//   struct Reminder
//   {
//       QUuid id;
//       std::optional<QString> note;
//       bool operator==(const Reminder&) const = default;
//       static constexpr auto jsonFields()
//       {
//           return std::tuple{record::field("id", &Reminder::id), record::field("note", &Reminder::note)};
//       }
//   };
//   PLUMORA_JSON_RECORD_EXTERN(Reminder);        // in the header, after the record (the header
//                                                // needs only JsonRecordFields.h)
//   PLUMORA_JSON_RECORD_INSTANTIATE(Reminder);   // in one .cpp
//
// Rules: the key is the member's name as given, matched exactly; a plain member is required
// (missing or null fails), a std::optional member may be missing or null; keys a record does not
// list are ignored; the first failure ends decoding with a JsonDecodeError naming the path to
// it. Encoding leaves absent optionals out. Records work with nlohmann (Json(record),
// json.get<Record>()), QHash/QSet and std::unordered_*.
//
// Members may be QString, std::string, bool, integers (range-checked), double, QUuid, QUrl,
// QDateTime (required ones must be present and valid), text enums (PLUMORA_JSON_TEXT_ENUM),
// self-coded values (ReferenceDate), Json (kept as written), std::vector, std::set (a JSON array
// in the set's order; read in any order) and std::map<QString, …> of these, and other records.
// record::fieldOrFallback reads a text enum whose raw text names no case as a given case.
// decode, encode, decodeRecord and encodeRecord take the dates' strategy (JsonDateStrategy.h):
// seconds since 2001 unless told, as the user defaults keep them.

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/JsonRecordFields.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace plumora::record {

// One value of type T; a mismatch throws a JsonDecodeError with an empty path.
template <typename T>
T decode(const Json& value, JsonDateStrategy dates = JsonDateStrategy::secondsSinceReference)
{
    if constexpr (std::is_same_v<T, Json>) {
        return value; // kept as written, for records a later reader defines
    } else if constexpr (DateCodedJson<T>) {
        return T::fromJson(value, dates);
    } else if constexpr (SelfCodedJson<T>) {
        return T::fromJson(value);
    } else if constexpr (std::is_same_v<T, QString>) {
        return decodeText(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return decodeText(value).toStdString();
    } else if constexpr (std::is_same_v<T, bool>) {
        return decodeBoolean(value);
    } else if constexpr (std::is_integral_v<T>) {
        return decodeInteger<T>(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return decodeNumber(value);
    } else if constexpr (QtLeaf<T>) {
        return value.get<T>();
    } else if constexpr (TextEnum<T>) {
        return enumFromJson<T>(value);
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array())
            throw JsonDecodeError({}, std::string("expected an array, found ") + value.type_name());
        T result;
        result.reserve(value.size());
        for (std::size_t index = 0; index < value.size(); ++index) {
            try {
                result.push_back(decode<typename T::value_type>(value[index], dates));
            } catch (const JsonDecodeError& error) {
                throw error.withinIndex(index);
            }
        }
        return result;
    } else if constexpr (IsSet<T>::value) {
        if (!value.is_array())
            throw JsonDecodeError({}, std::string("expected an array, found ") + value.type_name());
        T result;
        for (std::size_t index = 0; index < value.size(); ++index) {
            try {
                result.insert(decode<typename T::value_type>(value[index], dates));
            } catch (const JsonDecodeError& error) {
                throw error.withinIndex(index);
            }
        }
        return result;
    } else if constexpr (IsTextMap<T>::value) {
        requireObject(value);
        T result;
        for (const auto& [key, member] : value.items()) {
            try {
                result.emplace(QString::fromStdString(key), decode<typename T::mapped_type>(member, dates));
            } catch (const JsonDecodeError& error) {
                throw error.within(key);
            }
        }
        return result;
    } else {
        static_assert(JsonRecord<T>, "no JSON coding for this type");
        // The usual strategy goes through the one-argument form, which a record may specialise.
        if (dates == JsonDateStrategy::secondsSinceReference)
            return decodeRecord<T>(value);
        return decodeRecord<T>(value, dates);
    }
}

template <typename T>
Json encode(const T& value, JsonDateStrategy dates = JsonDateStrategy::secondsSinceReference)
{
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (DateCodedJson<T>) {
        return value.toJson(dates);
    } else if constexpr (SelfCodedJson<T>) {
        return value.toJson();
    } else if constexpr (std::is_same_v<T, QString>) {
        return Json(value.toStdString());
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string> || QtLeaf<T>) {
        return Json(value);
    } else if constexpr (TextEnum<T>) {
        return Json(std::string(detail::enumText(value)));
    } else if constexpr (IsVector<T>::value || IsSet<T>::value) {
        Json array = Json::array();
        for (const auto& element : value)
            array.push_back(encode(element, dates));
        return array;
    } else if constexpr (IsTextMap<T>::value) {
        Json object = Json::object();
        for (const auto& [key, member] : value)
            object[key.toStdString()] = encode(member, dates);
        return object;
    } else {
        static_assert(JsonRecord<T>, "no JSON coding for this type");
        if (dates == JsonDateStrategy::secondsSinceReference)
            return encodeRecord(value);
        return encodeRecord(value, dates);
    }
}

template <typename Record, typename Member, Presence presence>
void decodeField(const Json& object, Record& record, const Field<Record, Member, presence>& field,
                 JsonDateStrategy dates)
{
    const auto found = object.find(field.key);
    const bool missing = found == object.end() || found->is_null();
    if (missing) {
        if constexpr (presence == Presence::required) {
            throw JsonDecodeError(std::string(field.key),
                                  found == object.end() ? "missing member" : "null for a required member");
        } else {
            record.*field.member = Member{};
            return;
        }
    }
    try {
        if constexpr (presence == Presence::optional)
            record.*field.member = decode<typename Member::value_type>(*found, dates);
        else
            record.*field.member = decode<Member>(*found, dates);
    } catch (const JsonDecodeError& error) {
        throw error.within(field.key);
    }
}

template <typename Record, typename Member, Presence presence>
void encodeField(Json& object, const Record& record, const Field<Record, Member, presence>& field,
                 JsonDateStrategy dates)
{
    const Member& value = record.*field.member;
    if constexpr (presence == Presence::optional) {
        if (value)
            object[std::string(field.key)] = encode(*value, dates);
    } else {
        object[std::string(field.key)] = encode(value, dates);
    }
}

template <typename Record, typename Enum>
void decodeField(const Json& object, Record& record, const FallbackEnumField<Record, Enum>& field,
                 JsonDateStrategy)
{
    const auto found = object.find(field.key);
    if (found == object.end() || found->is_null())
        throw JsonDecodeError(std::string(field.key),
                              found == object.end() ? "missing member" : "null for a required member");
    try {
        const QString text = decodeText(*found);
        record.*field.member = fromRawValue<Enum>(text).value_or(field.fallback);
    } catch (const JsonDecodeError& error) {
        throw error.within(field.key);
    }
}

template <typename Record, typename Enum>
void encodeField(Json& object, const Record& record, const FallbackEnumField<Record, Enum>& field,
                 JsonDateStrategy)
{
    object[std::string(field.key)] = encode(record.*field.member);
}

template <JsonRecord R> R decodeRecord(const Json& object, JsonDateStrategy dates)
{
    requireObject(object);
    R record{};
    // Members are read in the listed order, so the first failure is the one a reader of the
    // file would meet first.
    std::apply([&](const auto&... fields) { (decodeField(object, record, fields, dates), ...); },
               R::jsonFields());
    return record;
}

template <JsonRecord R> R decodeRecord(const Json& object)
{
    return decodeRecord<R>(object, JsonDateStrategy::secondsSinceReference);
}

template <JsonRecord R> Json encodeRecord(const R& record, JsonDateStrategy dates)
{
    Json object = Json::object();
    std::apply([&](const auto&... fields) { (encodeField(object, record, fields, dates), ...); },
               R::jsonFields());
    return object;
}

template <JsonRecord R> Json encodeRecord(const R& record)
{
    return encodeRecord(record, JsonDateStrategy::secondsSinceReference);
}

} // namespace plumora::record
