#pragma once

// The choice rules every animation pick follows: first occurrences kept, uniform picks and the
// weighted pick (over a pack's variants or entries), all drawn from the injected random source.

#include "PlumoraAppSupport/RandomChoice.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace plumora {

// Strings in order of their first occurrence, later repeats dropped (exact comparison).
std::vector<QString> orderedUnique(const std::vector<QString>& values);

// The weighted pick of PlumoraAppSupport/RandomChoice.h over elements: each element's weight is
// asked once, in list order.
template <typename T, typename Weight>
std::optional<std::size_t> weightedChoiceIndex(const std::vector<T>& elements, Weight weight,
                                               RandomSource& random)
{
    std::vector<double> weights;
    weights.reserve(elements.size());
    for (const T& element : elements)
        weights.push_back(weight(element));
    return weightedChoiceIndex(std::span<const double>(weights), random);
}

template <typename T, typename Weight>
std::optional<T> weightedChoice(const std::vector<T>& elements, Weight weight, RandomSource& random)
{
    const auto index = weightedChoiceIndex(elements, weight, random);
    return index ? std::optional<T>(elements[*index]) : std::nullopt;
}

} // namespace plumora
