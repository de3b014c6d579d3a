#include "PlumoraApp/Tools/MusicVolume.h"

#include "PlumoraAppSupport/Json.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plumora::MusicVolume {

namespace {

// 2^63: the first double outside a signed 64-bit integer.
constexpr double kBeyondInt64 = 9223372036854775808.0;

// Wide enough for every product and sum of two 64-bit values.
__extension__ typedef __int128 Wide;

std::optional<std::int64_t> truncatedToInt64(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double truncated = std::trunc(value);
    if (truncated >= kBeyondInt64 || truncated < -kBeyondInt64)
        return std::nullopt;
    return std::int64_t(truncated);
}

} // namespace

std::optional<std::int64_t> wholeNumberParameter(const Json& parameters, const char* key)
{
    if (!parameters.is_object())
        return std::nullopt;
    const auto found = parameters.find(key);
    if (found == parameters.end())
        return std::nullopt;
    // An unsigned value above the signed range is a number beyond 64 bits here.
    if (found->is_number_unsigned()) {
        const std::uint64_t value = found->get<std::uint64_t>();
        if (value > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return std::int64_t(value);
    }
    if (found->is_number_integer())
        return found->get<std::int64_t>();
    if (found->is_number_float())
        return truncatedToInt64(found->get<double>());
    return std::nullopt;
}

int clamped(std::int64_t volume)
{
    return int(std::clamp<std::int64_t>(volume, 0, 100));
}

std::optional<int> adjusted(std::int64_t current, std::int64_t amount, const QString& mode)
{
    // No intermediate overflows; the clamp then saturates.
    const Wide c = current;
    const Wide p = amount;
    Wide result = 0;
    if (mode == QLatin1String("increase_by_percent"))
        result = c + (c * p) / 100;
    else if (mode == QLatin1String("decrease_by_percent"))
        result = c - (c * p) / 100;
    else if (mode == QLatin1String("increase_points"))
        result = c + p;
    else if (mode == QLatin1String("decrease_points"))
        result = c - p;
    else
        return std::nullopt;
    return int(std::clamp<Wide>(result, 0, 100));
}

std::optional<std::int64_t> wholeVolume(double percent)
{
    if (!std::isfinite(percent))
        return std::nullopt;
    return truncatedToInt64(std::round(percent));
}

} // namespace plumora::MusicVolume
