#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace plumora::cacheEntry {

// A quick hash that notices a damaged or replaced file; the entries sit in the user's own cache
// folder, which holds nothing an attacker could not put in the pack itself.
inline std::uint64_t hashBytes(const char* data, std::size_t size)
{
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ size;
    std::size_t index = 0;
    for (; index + 8 <= size; index += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + index, 8);
        hash = (hash ^ word) * 0x100000001B3ull;
        hash ^= hash >> 29;
    }
    for (; index < size; ++index)
        hash = (hash ^ std::uint8_t(data[index])) * 0x100000001B3ull;
    return hash;
}

inline std::uint64_t hashBytes(const QByteArray& bytes)
{
    return hashBytes(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace plumora::cacheEntry
