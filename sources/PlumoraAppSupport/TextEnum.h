#pragma once

// Enums with a text raw value and their JSON form. Only the JSON library's forward declarations
// are needed here, so a header that declares such an enum stays light; coding the enum's JSON
// needs PlumoraAppSupport/Json.h where it is done. The coding functions are templates over the
// JSON type for that reason: their bodies are compiled where they are used.

#include "PlumoraAppSupport/JsonFwd.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace plumora {

// A JSON string as text; any other JSON type throws a JsonDecodeError (Json.h) whose path is empty.
QString decodeText(const Json& value);

// Enums with a text raw value. In the enum's namespace:
//   PLUMORA_JSON_TEXT_ENUM(Mood, {Mood::calm, "calm"}, {Mood::happy, "happy"})
// lists the cases in order, with their raw values. It gives the enum
//   allCases<Mood>                 every case in the listed order (a constant std::array)
//   rawValue(Mood::calm)           "calm"
//   fromRawValue<Mood>("calm")     the case whose raw value is exactly the text, or none
// and its JSON form, the raw value as a string; decoding unknown text or another JSON type fails.
#define PLUMORA_JSON_TEXT_ENUM(EnumType, ...)                                                                \
    constexpr auto plumoraTextCases(EnumType)                                                                \
    {                                                                                                        \
        return std::to_array<std::pair<EnumType, std::string_view>>({__VA_ARGS__});                          \
    }                                                                                                        \
    template <typename BasicJson> void to_json(BasicJson& json, EnumType value)                              \
    {                                                                                                        \
        json = ::plumora::detail::enumText(value);                                                           \
    }                                                                                                        \
    template <typename BasicJson> void from_json(const BasicJson& json, EnumType& value)                     \
    {                                                                                                        \
        value = ::plumora::enumFromJson<EnumType>(json);                                                     \
    }

template <typename T>
concept TextEnum = std::is_enum_v<T> && requires(T value)
{
    plumoraTextCases(value);
};

template <TextEnum Enum>
inline constexpr auto allCases = [] {
    constexpr auto cases = plumoraTextCases(Enum{});
    std::array<Enum, cases.size()> result{};
    for (std::size_t index = 0; index < cases.size(); ++index)
        result[index] = cases[index].first;
    return result;
}();

namespace detail {
template <TextEnum Enum> std::string_view enumText(Enum value)
{
    for (const auto& [candidate, text] : plumoraTextCases(Enum{}))
        if (candidate == value)
            return text;
    throw std::logic_error("enum value without a raw value");
}

template <TextEnum Enum> std::optional<Enum> enumFromText(std::string_view text)
{
    for (const auto& [candidate, candidateText] : plumoraTextCases(Enum{}))
        if (candidateText == text)
            return candidate;
    return std::nullopt;
}
} // namespace detail

template <TextEnum Enum> QString rawValue(Enum value)
{
    return QString::fromUtf8(detail::enumText(value));
}

// Exact and case-sensitive.
template <TextEnum Enum> std::optional<Enum> fromRawValue(const QString& text)
{
    return detail::enumFromText<Enum>(text.toStdString());
}

namespace detail {
[[noreturn]] void throwUnknownEnumText(const QString& text, const std::string& expected);
} // namespace detail

template <TextEnum Enum> Enum enumFromJson(const Json& json)
{
    const QString text = decodeText(json);
    if (auto value = fromRawValue<Enum>(text))
        return *value;
    std::string expected;
    for (const auto& [candidate, candidateText] : plumoraTextCases(Enum{}))
        expected += (expected.empty() ? "\"" : ", \"") + std::string(candidateText) + "\"";
    detail::throwUnknownEnumText(text, expected);
}

} // namespace plumora
