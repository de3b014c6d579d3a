#include "PlumoraAppSupport/RandomChoice.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace plumora {

namespace {

// NaN fails the comparison, so it counts as zero with the negatives.
double countedWeight(double weight)
{
    return weight > 0 ? weight : 0;
}

// The infinite weights outweigh every finite one, and each other equally.
std::size_t amongInfinite(const std::vector<double>& counted, RandomSource& random)
{
    std::vector<std::size_t> infinite;
    for (std::size_t index = 0; index < counted.size(); ++index)
        if (std::isinf(counted[index]))
            infinite.push_back(index);
    return infinite[*uniformChoiceIndex(infinite.size(), random)];
}

} // namespace

std::optional<std::size_t> uniformChoiceIndex(std::size_t count, RandomSource& random)
{
    if (count == 0)
        return std::nullopt;
    const auto index = static_cast<std::size_t>(std::floor(random.nextUnit() * double(count)));
    return std::min(index, count - 1);
}

std::optional<std::size_t> weightedChoiceIndex(std::span<const double> weights, RandomSource& random)
{
    if (weights.empty())
        return std::nullopt;
    std::vector<double> counted(weights.size());
    std::transform(weights.begin(), weights.end(), counted.begin(), countedWeight);
    const double largest = *std::max_element(counted.begin(), counted.end());
    if (largest == 0)
        return uniformChoiceIndex(counted.size(), random);
    if (std::isinf(largest))
        return amongInfinite(counted, random);
    double total = std::accumulate(counted.begin(), counted.end(), 0.0);
    if (std::isinf(total)) {
        // Each weight is finite but their sum is not: shares of the largest sum to at most the
        // list's length.
        for (double& weight : counted)
            weight /= largest;
        total = std::accumulate(counted.begin(), counted.end(), 0.0);
    }
    double roll = random.nextUnit() * total;
    std::size_t lastCounted = 0;
    for (std::size_t index = 0; index < counted.size(); ++index) {
        roll -= counted[index];
        if (roll <= 0)
            return index;
        if (counted[index] > 0)
            lastCounted = index;
    }
    return lastCounted; // rounding left a sliver past the end
}

} // namespace plumora
