#pragma once

#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <functional>

namespace plumora {

using Duration = std::chrono::nanoseconds;

// Seconds as the documents give them (0.35 s) to a clock duration.
constexpr Duration seconds(double value)
{
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(value));
}
// The same for a wait worked out from other times: a negative one is no wait.
constexpr Duration nonNegativeSeconds(double value)
{
    return seconds(value < 0 ? 0.0 : value);
}
// Seconds from one time to another, negative when `to` comes first.
inline double secondsBetween(const QDateTime& from, const QDateTime& to)
{
    return double(from.msecsTo(to)) / 1000.0;
}
constexpr double toSeconds(Duration value)
{
    return std::chrono::duration<double>(value).count();
}

// The one source of time. Feature code never reads the system clock or starts Qt timers
// directly: production runs on RealClock, tests on VirtualClock, which they advance by hand.
// Main thread only.
class Clock
{
public:
    using TimerId = std::uint64_t;

    virtual ~Clock() = default;

    // Wall-clock time.
    virtual QDateTime now() const = 0;
    // Time since an arbitrary fixed start; never goes backwards.
    virtual Duration monotonicNow() const = 0;

    // Runs `callback` once after `delay` (negative counts as zero), unless cancelled first.
    // Callbacks due at the same moment run in the order they were scheduled.
    virtual TimerId schedule(Duration delay, std::function<void()> callback) = 0;
    // Harmless for ids that already fired or were cancelled.
    virtual void cancel(TimerId id) = 0;
};

} // namespace plumora
