#pragma once

#include "PlumoraAppSupport/Clock.h"

#include <map>
#include <optional>
#include <utility>

namespace plumora {

// A clock that only moves when a test says so. Advancing runs every timer that falls due in
// time order, at its due time, including timers scheduled by callbacks while advancing; so a
// coroutine that sleeps in a loop runs all its iterations within one advance.
class VirtualClock final : public Clock
{
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));

    QDateTime now() const override;
    Duration monotonicNow() const override;
    TimerId schedule(Duration delay, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    void advance(Duration by);
    // Runs only what is due now (timers of zero delay scheduled since).
    void runDue() { advance(Duration::zero()); }
    // Moves the wall clock alone, as when the user changes the system time.
    void setWallTime(QDateTime time);

    int pendingTimerCount() const { return int(m_timers.size()); }
    // Time until the next timer, if any.
    std::optional<Duration> nextDueIn() const;

private:
    using Key = std::pair<Duration, TimerId>; // due time, then scheduling order
    std::map<Key, std::function<void()>> m_timers;
    std::map<TimerId, Duration> m_dueById;
    Duration m_monotonic{0};
    QDateTime m_wallAtZero;
    TimerId m_nextId = 1;
};

} // namespace plumora
