#pragma once

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace plumora::cacheEntry {

// A quick hash that notices a damaged or replaced file; the entries sit in the user's own cache
// folder, which holds nothing an attacker could not put in the pack itself. A launch hashes
// megabytes of pixels with it, so the bulk runs four independent lanes of one xor and one
// multiply per word. Each step is a bijection of its lane, so any one changed word (or byte)
// always changes the result; the lanes and the length are mixed together at the end.
namespace detail {

inline std::uint64_t word(const char* data)
{
    std::uint64_t value;
    std::memcpy(&value, data, 8);
    return value;
}

} // namespace detail

inline std::uint64_t hashBytes(const char* data, std::size_t size)
{
    constexpr std::uint64_t prime = 0x100000001B3ull;
    // Written out lane by lane, so even a lightly optimised build keeps them in registers.
    std::uint64_t lane0 = 0x9E3779B97F4A7C15ull ^ size;
    std::uint64_t lane1 = 0xC2B2AE3D27D4EB4Full;
    std::uint64_t lane2 = 0x165667B19E3779F9ull;
    std::uint64_t lane3 = 0x27D4EB2F165667C5ull;
    const char* at = data;
    const char* const blocksEnd = data + (size & ~std::size_t(31));
    for (; at != blocksEnd; at += 32) {
        lane0 = (lane0 ^ detail::word(at)) * prime;
        lane1 = (lane1 ^ detail::word(at + 8)) * prime;
        lane2 = (lane2 ^ detail::word(at + 16)) * prime;
        lane3 = (lane3 ^ detail::word(at + 24)) * prime;
    }
    const char* const end = data + size;
    for (; end - at >= 8; at += 8)
        lane0 = (lane0 ^ detail::word(at)) * prime;
    for (; at != end; ++at)
        lane1 = (lane1 ^ std::uint8_t(*at)) * prime;

    std::uint64_t hash = std::uint64_t(size);
    for (const std::uint64_t lane : {lane0, lane1, lane2, lane3}) {
        hash = (hash ^ lane ^ (lane >> 29)) * prime;
        hash ^= hash >> 32;
    }
    return hash;
}

inline std::uint64_t hashBytes(const QByteArray& bytes)
{
    return hashBytes(bytes.constData(), std::size_t(bytes.size()));
}

// The key of an entry named `name` over several inputs. Each input's length goes in too, so
// moving bytes from one input to the next changes the key.
inline std::uint64_t hashInputs(const QByteArray& name, const QList<QByteArray>& inputs)
{
    QByteArray digests;
    const auto append = [&digests](const QByteArray& bytes) {
        const std::uint64_t parts[2] = {std::uint64_t(bytes.size()), hashBytes(bytes)};
        digests.append(reinterpret_cast<const char*>(parts), sizeof parts);
    };
    append(name);
    for (const QByteArray& input : inputs)
        append(input);
    return hashBytes(digests);
}

} // namespace plumora::cacheEntry
