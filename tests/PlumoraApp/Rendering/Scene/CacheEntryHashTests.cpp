// The hash that checks the cache folder's entries: whatever part of an entry is damaged, its
// hash no longer matches.

#include "PlumoraAppSupport/CacheEntryHash.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

namespace plumora {
namespace {

std::vector<char> patternBytes(std::size_t size)
{
    std::vector<char> bytes(size);
    for (std::size_t index = 0; index < size; ++index)
        bytes[index] = char((index * 37 + 11) & 0xFF);
    return bytes;
}

// Lengths around each part of the loop: the four-word blocks, the single words, the last bytes.
constexpr std::size_t kLengths[] = {1, 7, 8, 9, 31, 32, 33, 40, 63, 64, 71, 100, 131};

TEST(CacheEntryHash, AnyOneChangedByteChangesTheHash)
{
    for (const std::size_t length : kLengths) {
        SCOPED_TRACE(length);
        const std::vector<char> original = patternBytes(length);
        const std::uint64_t expected = cacheEntry::hashBytes(original.data(), original.size());
        EXPECT_EQ(cacheEntry::hashBytes(original.data(), original.size()), expected);
        for (std::size_t index = 0; index < length; ++index) {
            for (const int flip : {0x01, 0x80, 0xFF}) {
                std::vector<char> damaged = original;
                damaged[index] = char(damaged[index] ^ flip);
                EXPECT_NE(cacheEntry::hashBytes(damaged.data(), damaged.size()), expected)
                    << "byte " << index << " flipped by " << flip;
            }
        }
    }
}

// A truncated entry, or one with zeros appended, reads as different.
TEST(CacheEntryHash, TheLengthCounts)
{
    const std::vector<char> zeros(200, 0);
    std::set<std::uint64_t> hashes;
    for (std::size_t length = 0; length <= zeros.size(); ++length)
        hashes.insert(cacheEntry::hashBytes(zeros.data(), length));
    EXPECT_EQ(hashes.size(), zeros.size() + 1);
}

// Bytes swapped between two places of an entry are noticed too.
TEST(CacheEntryHash, MovedWordsChangeTheHash)
{
    const std::vector<char> original = patternBytes(96);
    const std::uint64_t expected = cacheEntry::hashBytes(original.data(), original.size());
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, 8}, {0, 32}, {8, 72}, {40, 88}}) {
        std::vector<char> swapped = original;
        for (std::size_t byte = 0; byte < 8; ++byte)
            std::swap(swapped[from + byte], swapped[to + byte]);
        EXPECT_NE(cacheEntry::hashBytes(swapped.data(), swapped.size()), expected) << from << " and " << to;
    }
}

} // namespace
} // namespace plumora
