#pragma once

// Hash combining for the value records, so each record's qHash covers exactly the fields its
// equality compares.

#include <QHashFunctions>

#include <cstddef>
#include <optional>
#include <type_traits>
#include <vector>

namespace plumora::valuehash {

inline std::size_t combine(std::size_t seed, std::size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <typename T> std::size_t of(const T& value)
{
    if constexpr (std::is_enum_v<T>)
        return ::qHash(static_cast<std::underlying_type_t<T>>(value));
    else {
        using ::qHash; // plumora's own overloads would otherwise hide Qt's for built-in types
        return qHash(value);
    }
}

template <typename T> std::size_t of(const std::optional<T>& value)
{
    return value ? combine(1, of(*value)) : 0;
}

template <typename T> std::size_t of(const std::vector<T>& values)
{
    std::size_t seed = values.size();
    for (const auto& value : values)
        seed = combine(seed, of(value));
    return seed;
}

template <typename... Fields> std::size_t fields(std::size_t seed, const Fields&... values)
{
    ((seed = combine(seed, of(values))), ...);
    return seed;
}

} // namespace plumora::valuehash
