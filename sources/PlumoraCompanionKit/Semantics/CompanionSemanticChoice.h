#pragma once

// The choice rules every animation pick follows: first occurrences kept, uniform picks and the
// weighted pick, all drawn from the injected random source.

#include "PlumoraAppSupport/RandomSource.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace plumora {

// Strings in order of their first occurrence, later repeats dropped (exact comparison).
std::vector<QString> orderedUnique(const std::vector<QString>& values);

// An index below `count` drawn uniformly; none for an empty list.
inline std::optional<std::size_t> uniformChoiceIndex(std::size_t count, RandomSource& random)
{
    if (count == 0)
        return std::nullopt;
    const auto index = static_cast<std::size_t>(std::floor(random.nextUnit() * double(count)));
    return std::min(index, count - 1);
}

// The weighted pick: weights at or below zero count as zero; when nothing counts (or the total
// is no number) the pick is uniform over the whole list; otherwise a roll in [0, total) is
// walked down the list and the first element that brings it to zero or below wins, so a roll
// on a boundary takes the earlier element. Each weight is asked once, in list order.
template <typename T, typename Weight>
std::optional<std::size_t> weightedChoiceIndex(const std::vector<T>& elements, Weight weight,
                                               RandomSource& random)
{
    if (elements.empty())
        return std::nullopt;
    std::vector<double> counted;
    counted.reserve(elements.size());
    for (const T& element : elements) {
        const double w = weight(element);
        counted.push_back(w > 0 ? w : 0);
    }
    double total = 0;
    for (double w : counted)
        total += w;
    if (!(total > 0))
        return uniformChoiceIndex(elements.size(), random);
    double roll = random.nextUnit() * total;
    while (roll >= total)
        roll = random.nextUnit() * total;
    for (std::size_t index = 0; index < counted.size(); ++index) {
        roll -= counted[index];
        if (roll <= 0)
            return index;
    }
    return counted.size() - 1;
}

template <typename T, typename Weight>
std::optional<T> weightedChoice(const std::vector<T>& elements, Weight weight, RandomSource& random)
{
    const auto index = weightedChoiceIndex(elements, weight, random);
    return index ? std::optional<T>(elements[*index]) : std::nullopt;
}

} // namespace plumora
