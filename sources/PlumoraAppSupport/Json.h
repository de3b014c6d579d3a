#pragma once

// The one JSON header: nlohmann::json with serializers for the Qt value types, strict
// optional/required member access that names the member at fault, and enums written as text.

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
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
class JsonDecodeError : public std::runtime_error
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

namespace detail {
// nlohmann converts booleans to numbers, truncates fractions and wraps negative or oversized
// integers; a member of the wrong JSON type must fail instead. A whole number written with a
// fraction part (4.0) still reads as an integer, as other JSON decoders allow.
template <typename T>
void checkNumber(const Json& value)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number())
            throw JsonDecodeError({}, "expected a number");
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        bool fits = false;
        if (value.is_number_unsigned()) {
            fits = value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<T>::max());
        } else if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>)
                fits = number >= std::int64_t(std::numeric_limits<T>::min())
                    && number <= std::int64_t(std::numeric_limits<T>::max());
            else
                fits = number >= 0 && std::uint64_t(number) <= std::uint64_t(std::numeric_limits<T>::max());
        } else if (value.is_number_float()) {
            const double number = value.get<double>();
            if (number != std::trunc(number))
                throw JsonDecodeError({}, "expected an integer");
            // Strictly below max() + 1: as a double, a 64-bit max() rounds up to the first value
            // out of range.
            fits = number >= double(std::numeric_limits<T>::min()) && number < double(std::numeric_limits<T>::max()) + 1.0;
        } else {
            throw JsonDecodeError({}, "expected an integer");
        }
        if (!fits)
            throw JsonDecodeError({}, "integer out of range");
    }
}

template <typename T>
T decodeValue(const Json& value)
{
    checkNumber<T>(value);
    try {
        return value.get<T>();
    } catch (const JsonDecodeError&) {
        throw;
    } catch (const nlohmann::json::exception& error) {
        throw JsonDecodeError({}, error.what());
    }
}
} // namespace detail

// Member `key` of `object`, decoded as T; a missing member or one of the wrong type throws.
template <typename T>
T readRequired(const Json& object, std::string_view key)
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
template <typename T>
std::optional<T> readOptional(const Json& object, std::string_view key)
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
template <typename T>
T readOr(const Json& object, std::string_view key, T fallback)
{
    auto value = readOptional<T>(object, key);
    return value ? std::move(*value) : std::move(fallback);
}

// An array member decoded element by element, so an error names the element's index.
template <typename T>
std::vector<T> readArray(const Json& object, std::string_view key)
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
template <typename T>
void writeOptional(Json& object, std::string_view key, const std::optional<T>& value)
{
    if (value)
        object[std::string(key)] = *value;
}

// Parses text, reporting syntax errors as JsonDecodeError instead of nlohmann's exception.
Json parseJson(std::string_view text);
Json parseJson(const QByteArray& text);

// Enums encoded as their raw text. In the enum's namespace:
//   PLUMORA_JSON_TEXT_ENUM(Mood, {Mood::calm, "calm"}, {Mood::happy, "happy"})
// Decoding unknown text fails; enumText/enumFromText convert outside JSON.
#define PLUMORA_JSON_TEXT_ENUM(EnumType, ...)                                                       \
    inline std::span<const std::pair<EnumType, std::string_view>> plumoraTextCases(EnumType)       \
    {                                                                                               \
        static constexpr std::pair<EnumType, std::string_view> cases[] = {__VA_ARGS__};            \
        return cases;                                                                               \
    }                                                                                               \
    inline void to_json(::nlohmann::json& json, EnumType value) { json = ::plumora::enumText(value); } \
    inline void from_json(const ::nlohmann::json& json, EnumType& value)                           \
    {                                                                                               \
        value = ::plumora::enumFromJson<EnumType>(json);                                            \
    }

template <typename Enum>
std::string enumText(Enum value)
{
    for (const auto& [candidate, text] : plumoraTextCases(Enum{}))
        if (candidate == value)
            return std::string(text);
    throw std::logic_error("enum value without a text form");
}

template <typename Enum>
std::optional<Enum> enumFromText(std::string_view text)
{
    for (const auto& [candidate, candidateText] : plumoraTextCases(Enum{}))
        if (candidateText == text)
            return candidate;
    return std::nullopt;
}

template <typename Enum>
Enum enumFromJson(const Json& json)
{
    if (!json.is_string())
        throw JsonDecodeError({}, "expected a string");
    const auto& text = json.get_ref<const std::string&>();
    if (auto value = enumFromText<Enum>(text))
        return *value;
    throw JsonDecodeError({}, "unknown value \"" + text + "\"");
}

} // namespace plumora

namespace nlohmann {

template <>
struct adl_serializer<QString>
{
    static void to_json(json& json, const QString& value) { json = value.toStdString(); }
    static void from_json(const json& json, QString& value);
};

// Absolute or relative URLs as their text; empty or malformed text fails.
template <>
struct adl_serializer<QUrl>
{
    static void to_json(json& json, const QUrl& value) { json = value.toString().toStdString(); }
    static void from_json(const json& json, QUrl& value);
};

// UUIDs as their lower-case text without braces ("1b4e28ba-2fa1-11d2-883f-0016d3cca427").
template <>
struct adl_serializer<QUuid>
{
    static void to_json(json& json, const QUuid& value) { json = value.toString(QUuid::WithoutBraces).toStdString(); }
    static void from_json(const json& json, QUuid& value);
};

// ISO 8601 in UTC ("2026-03-01T09:30:00Z", milliseconds only when present); text with an
// offset is accepted and converted.
template <>
struct adl_serializer<QDateTime>
{
    static void to_json(json& json, const QDateTime& value);
    static void from_json(const json& json, QDateTime& value);
};

// An absent optional is null; null reads as absent. Use plumora::writeOptional and
// plumora::readOptional for members, so absent members are left out and missing ones allowed.
template <typename T>
struct adl_serializer<std::optional<T>>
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
