#pragma once

// The one JSON header: nlohmann::json with serializers for the Qt value types, strict readers
// of single values and members that name the member at fault, and enums written as text.
// Records (structs with a list of members) are coded by JsonRecord.h.

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/TextEnum.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace plumora {

using Json = nlohmann::json;

// A document that does not have the expected shape. `path` names the member at fault
// ("animations.idle[2].name"); what() is "<path>: <reason>".
class JsonDecodeError : public DecodeError
{
public:
    JsonDecodeError(std::string path, std::string reason);
    const std::string& path() const { return m_path; }
    const std::string& reason() const { return m_reason; }
    // The same error one level further out: member `key` of the enclosing object.
    JsonDecodeError within(std::string_view key) const;
    JsonDecodeError withinIndex(std::size_t index) const;

private:
    std::string m_path;
    std::string m_reason;
};

// Strict readers of one JSON value (decodeText is in TextEnum.h), shared by the member readers
// below and the record coder (JsonRecord.h). nlohmann converts booleans to numbers, truncates fractions and
// wraps negative or oversized integers; these fail instead, with a JsonDecodeError whose path is empty (the
// caller adds the member's key).
bool decodeBoolean(const Json& value);
// Any JSON number; a value beyond a double's range is refused, as no JSON writer can write it back.
double decodeNumber(const Json& value);
void requireObject(const Json& value);

namespace detail {
// The whole number a JSON number holds, with its sign kept apart so that the full signed and
// unsigned 64-bit ranges fit. A whole number written with a fraction part or an exponent (4.0,
// 3e0) counts, as other JSON decoders allow; a fraction or a value beyond 64 bits fails.
struct WholeNumber
{
    bool negative = false;
    std::uint64_t magnitude = 0;
};
WholeNumber decodeWholeNumber(const Json& value);
[[noreturn]] void throwIntegerOutOfRange();
} // namespace detail

// A JSON number as the integer type T, which must hold it exactly.
template <typename T> T decodeInteger(const Json& value)
{
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    const auto [negative, magnitude] = detail::decodeWholeNumber(value);
    if (negative) {
        if constexpr (std::is_signed_v<T>) {
            // -(min + 1) + 1 is min's magnitude without overflowing.
            const auto limit = std::uint64_t(-(std::numeric_limits<T>::min() + 1)) + 1;
            if (magnitude <= limit)
                return magnitude == limit ? std::numeric_limits<T>::min() : T(-std::int64_t(magnitude));
        } else if (magnitude == 0) {
            return 0;
        }
        detail::throwIntegerOutOfRange();
    }
    if (magnitude > std::uint64_t(std::numeric_limits<T>::max()))
        detail::throwIntegerOutOfRange();
    return T(magnitude);
}

namespace detail {
template <typename T> T decodeValue(const Json& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return decodeBoolean(value);
    } else if constexpr (std::is_integral_v<T>) {
        return decodeInteger<T>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return T(decodeNumber(value));
    } else {
        try {
            return value.get<T>();
        } catch (const JsonDecodeError&) {
            throw;
        } catch (const nlohmann::json::exception& error) {
            throw JsonDecodeError({}, error.what());
        }
    }
}
} // namespace detail

// Member `key` of `object`, decoded as T; a missing member or one of the wrong type throws.
template <typename T> T readRequired(const Json& object, std::string_view key)
{
    if (!object.is_object())
        throw JsonDecodeError({}, "expected an object");
    const auto found = object.find(key);
    if (found == object.end())
        throw JsonDecodeError(std::string(key), "missing member");
    try {
        return detail::decodeValue<T>(*found);
    } catch (const JsonDecodeError& error) {
        throw error.within(key);
    }
}

// Member `key` of `object`: a missing member or null reads as absent; any other value must
// decode as T.
template <typename T> std::optional<T> readOptional(const Json& object, std::string_view key)
{
    if (!object.is_object())
        throw JsonDecodeError({}, "expected an object");
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    try {
        return detail::decodeValue<T>(*found);
    } catch (const JsonDecodeError& error) {
        throw error.within(key);
    }
}

// Member `key` if present, else `fallback`.
template <typename T> T readOr(const Json& object, std::string_view key, T fallback)
{
    auto value = readOptional<T>(object, key);
    return value ? std::move(*value) : std::move(fallback);
}

// An array member decoded element by element, so an error names the element's index.
template <typename T> std::vector<T> readArray(const Json& object, std::string_view key)
{
    const auto array = readRequired<Json>(object, key);
    if (!array.is_array())
        throw JsonDecodeError(std::string(key), "expected an array");
    std::vector<T> result;
    result.reserve(array.size());
    for (std::size_t index = 0; index < array.size(); ++index) {
        try {
            result.push_back(detail::decodeValue<T>(array[index]));
        } catch (const JsonDecodeError& error) {
            throw error.withinIndex(index).within(key);
        }
    }
    return result;
}

// Writes the member only when the optional holds a value.
template <typename T> void writeOptional(Json& object, std::string_view key, const std::optional<T>& value)
{
    if (value)
        object[std::string(key)] = *value;
}

// Parses strict JSON text (no comments, no trailing commas). Malformed text throws a
// JsonDecodeError whose reason begins "malformed JSON". An integer literal beyond the 64-bit
// range stays beyond it, though the double it is stored as may round onto the range's edge.
Json parseJson(std::string_view text);
Json parseJson(const QByteArray& text);

// A document in MessagePack, which reads back several times faster than its text; parsing what
// it wrote gives the same document parseJson gave.
QByteArray toMessagePack(const Json& document);
// Reads MessagePack with parseJson's limits; anything malformed throws a JsonDecodeError whose
// reason begins "malformed MessagePack".
Json parseMessagePack(std::string_view bytes);

} // namespace plumora

namespace nlohmann {

template <> struct adl_serializer<QString>
{
    static void to_json(json& json, const QString& value) { json = value.toStdString(); }
    static void from_json(const json& json, QString& value);
};

// Absolute or relative URLs as their text; empty or malformed text fails.
template <> struct adl_serializer<QUrl>
{
    static void to_json(json& json, const QUrl& value) { json = value.toString().toStdString(); }
    static void from_json(const json& json, QUrl& value);
};

// UUIDs as their lower-case text without braces ("1b4e28ba-2fa1-11d2-883f-0016d3cca427").
template <> struct adl_serializer<QUuid>
{
    static void to_json(json& json, const QUuid& value)
    {
        json = value.toString(QUuid::WithoutBraces).toStdString();
    }
    static void from_json(const json& json, QUuid& value);
};

// ISO 8601 in UTC ("2026-03-01T09:30:00Z", milliseconds only when present); text with an
// offset is accepted and converted.
template <> struct adl_serializer<QDateTime>
{
    static void to_json(json& json, const QDateTime& value);
    static void from_json(const json& json, QDateTime& value);
};

// An absent optional is null; null reads as absent. Use plumora::writeOptional and
// plumora::readOptional for members, so absent members are left out and missing ones allowed.
template <typename T> struct adl_serializer<std::optional<T>>
{
    static void to_json(json& json, const std::optional<T>& value)
    {
        if (value)
            json = *value;
        else
            json = nullptr;
    }
    static void from_json(const json& json, std::optional<T>& value)
    {
        if (json.is_null())
            value.reset();
        else
            value = json.get<T>();
    }
};

} // namespace nlohmann
