#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace plumora {

// SplitMix64: the whole state is one word, so an order drawn from a seed is reproducible anywhere.
class PlumoraStableRNG
{
public:
    // A zero seed starts the state at the increment, as every client that draws this order does.
    explicit PlumoraStableRNG(std::uint64_t seed) : m_state(seed == 0 ? increment : seed) {}

    std::uint64_t next();
    // Uniform in [0, bound) without modulo bias (multiply and reject); bound must be above 0.
    std::uint64_t below(std::uint64_t bound);

    static constexpr std::uint64_t increment = 0x9E3779B97F4A7C15ULL;

private:
    std::uint64_t m_state;
};

// Shuffles in place: at each place i a draw r in [0, remaining) swaps i with i + r.
template <typename T> void stableShuffle(std::vector<T>& items, std::uint64_t seed)
{
    if (items.size() < 2)
        return;
    PlumoraStableRNG random(seed);
    for (std::size_t index = 0, remaining = items.size(); remaining > 1; ++index, --remaining) {
        const auto offset = static_cast<std::size_t>(random.below(remaining));
        if (offset != 0)
            std::swap(items[index], items[index + offset]);
    }
}

} // namespace plumora
