#pragma once

// Strict numeric members: nlohmann converts booleans to numbers and truncates fractions when
// asked for integers, which would let a wrong value type through. These accept only JSON
// numbers, and for integers only whole numbers in the target's range.

#include "PlumoraAppSupport/Json.h"

#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace plumora::jsonnumbers {

inline double toDouble(const Json& value)
{
    if (!value.is_number())
        throw JsonDecodeError({}, "expected a number");
    return value.get<double>();
}

template <typename Integer>
Integer toInteger(const Json& value)
{
    static_assert(std::is_integral_v<Integer>);
    if (value.is_number_unsigned()) {
        const auto raw = value.get<std::uint64_t>();
        if (raw <= std::uint64_t(std::numeric_limits<Integer>::max()))
            return Integer(raw);
    } else if (value.is_number_integer()) {
        const auto raw = value.get<std::int64_t>();
        if constexpr (std::is_signed_v<Integer>) {
            if (raw >= std::numeric_limits<Integer>::min() && raw <= std::numeric_limits<Integer>::max())
                return Integer(raw);
        } else if (raw >= 0 && std::uint64_t(raw) <= std::uint64_t(std::numeric_limits<Integer>::max())) {
            return Integer(raw);
        }
    } else {
        throw JsonDecodeError({}, "expected an integer");
    }
    throw JsonDecodeError({}, "integer out of range");
}

template <typename Decode>
auto member(const Json& object, std::string_view key, Decode decode, bool required)
    -> std::optional<decltype(decode(object))>
{
    if (!object.is_object())
        throw JsonDecodeError({}, "expected an object");
    const auto found = object.find(key);
    if (found == object.end() || (!required && found->is_null())) {
        if (required)
            throw JsonDecodeError(std::string(key), "missing member");
        return std::nullopt;
    }
    try {
        return decode(*found);
    } catch (const JsonDecodeError& error) {
        throw error.within(key);
    }
}

inline double requiredDouble(const Json& object, std::string_view key)
{
    return *member(object, key, toDouble, true);
}

template <typename Integer>
Integer requiredInteger(const Json& object, std::string_view key)
{
    return *member(object, key, toInteger<Integer>, true);
}

template <typename Integer>
std::optional<Integer> optionalInteger(const Json& object, std::string_view key)
{
    return member(object, key, toInteger<Integer>, false);
}

} // namespace plumora::jsonnumbers
