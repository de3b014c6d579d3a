#include "PlumoraApp/Shop/AccessoryShuffle.h"

namespace plumora {

namespace {

// The full 128-bit product of two words, in halves (no 128-bit type in standard C++).
struct WideProduct
{
    std::uint64_t high;
    std::uint64_t low;
};

WideProduct multiply(std::uint64_t a, std::uint64_t b)
{
    constexpr std::uint64_t lowHalf = 0xffffffffULL;
    const std::uint64_t aLow = a & lowHalf, aHigh = a >> 32, bLow = b & lowHalf, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh, highLow = aHigh * bLow;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & lowHalf) + (highLow & lowHalf);
    return {aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & lowHalf)};
}

} // namespace

std::uint64_t PlumoraStableRNG::next()
{
    m_state += increment;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t PlumoraStableRNG::below(std::uint64_t bound)
{
    WideProduct product = multiply(next(), bound);
    if (product.low < bound) {
        const std::uint64_t threshold = (0 - bound) % bound;
        while (product.low < threshold)
            product = multiply(next(), bound);
    }
    return product.high;
}

} // namespace plumora
