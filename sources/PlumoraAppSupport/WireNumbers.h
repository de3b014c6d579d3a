#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/JsonFwd.h"

#include <cstdint>
#include <optional>

namespace plumora {

// Numbers from outside (a server's JSON, a header) become integers and durations here, held to
// the range the caller can work with. A value beyond the range becomes its nearest end, never a
// cast out of range: 1e300 seconds is the longest allowed wait, not undefined behaviour.

// `value` toward zero, within [low, high]; NaN is `low`.
std::int64_t clampedInteger(double value, std::int64_t low, std::int64_t high);

// The whole number a JSON number holds (a fraction toward zero), within [low, high]. None for a
// value that is no number; booleans and text are no numbers.
std::optional<std::int64_t> clampedWireInteger(const Json& value, std::int64_t low, std::int64_t high);

// Seconds given as a JSON number as a duration within [0, longest]; none for a value that is no
// number.
std::optional<Duration> clampedWireSeconds(const Json& value, Duration longest);

} // namespace plumora
