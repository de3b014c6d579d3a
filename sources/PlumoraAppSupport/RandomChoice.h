#pragma once

// The two picks every random choice of an element follows, each one draw from the injected
// random source: a uniform index and the weighted index.

#include "PlumoraAppSupport/RandomSource.h"

#include <cstddef>
#include <optional>
#include <span>

namespace plumora {

// An index below `count` drawn uniformly; none for an empty list.
std::optional<std::size_t> uniformChoiceIndex(std::size_t count, RandomSource& random);

// The weighted pick. Weights at or below zero, and NaN, count as zero. A roll in [0, total) is
// walked down the list and the first element that brings it to zero or below wins, so a roll
// on a boundary takes the earlier element. When nothing counts the pick is uniform over the
// whole list. Weights come from packs people drop in, so extremes are picks too: infinite
// weights share the pick evenly, and finite weights whose sum overflows keep their proportions.
// Exactly one draw, never redrawn; none (and no draw) for an empty list.
std::optional<std::size_t> weightedChoiceIndex(std::span<const double> weights, RandomSource& random);

} // namespace plumora
