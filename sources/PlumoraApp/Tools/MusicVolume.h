#pragma once

#include "PlumoraAppSupport/JsonFwd.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

// The volume arithmetic of the music tool, on the scale of 0 to 100.
namespace MusicVolume {

// An integer parameter, or a number with its fraction dropped toward zero. Another JSON type,
// or a number outside 64 bits, counts as absent.
std::optional<std::int64_t> wholeNumberParameter(const Json& parameters, const char* key);

// Below 0 gives 0, above 100 gives 100.
int clamped(std::int64_t volume);

// The new volume for a relative change of `current` by `amount` in `mode` ("increase_by_percent",
// "decrease_by_percent", "increase_points", "decrease_points"), clamped; the percent modes scale
// the current volume, dividing toward zero. None for any other mode. Amounts beyond 64 bits
// saturate rather than wrap.
std::optional<int> adjusted(std::int64_t current, std::int64_t amount, const QString& mode);

// A player's volume as a whole number, rounded; none when it is no finite number within 64 bits.
std::optional<std::int64_t> wholeVolume(double percent);

} // namespace MusicVolume

} // namespace plumora
