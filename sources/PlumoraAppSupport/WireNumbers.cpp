#include "PlumoraAppSupport/WireNumbers.h"

#include "PlumoraAppSupport/Json.h"

#include <algorithm>
#include <cmath>

namespace plumora {

std::int64_t clampedInteger(double value, std::int64_t low, std::int64_t high)
{
    if (std::isnan(value))
        return low;
    // Compared as doubles first: only a value already inside the range is cast.
    if (value <= double(low))
        return low;
    if (value >= double(high))
        return high;
    return std::clamp(static_cast<std::int64_t>(std::trunc(value)), low, high);
}

std::optional<std::int64_t> clampedWireInteger(const Json& value, std::int64_t low, std::int64_t high)
{
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (high < 0 || number > std::uint64_t(high))
            return high;
        return std::max(std::int64_t(number), low);
    }
    if (value.is_number_integer())
        return std::clamp(value.get<std::int64_t>(), low, high);
    if (value.is_number_float())
        return clampedInteger(value.get<double>(), low, high);
    return std::nullopt;
}

std::optional<Duration> clampedWireSeconds(const Json& value, Duration longest)
{
    if (!value.is_number())
        return std::nullopt;
    const double seconds = value.get<double>();
    if (std::isnan(seconds) || seconds <= 0)
        return Duration::zero();
    // In the duration's own unit, so a fraction of a second survives.
    const double ticks = seconds * double(Duration::period::den) / double(Duration::period::num);
    return Duration(clampedInteger(ticks, 0, longest.count()));
}

} // namespace plumora
