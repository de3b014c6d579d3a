#pragma once

#include "PlumoraAppSupport/Clock.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <map>
#include <unordered_map>

namespace plumora {

// Time from the system, timers from the Qt event loop of the thread that owns the clock.
//
// Monotonic time is the boot-time clock, which keeps counting while the computer sleeps, so a
// time-out started before a sleep has run out after it. Qt's timers stop during a sleep, so
// each timer also keeps its deadline on that clock: call resumeAfterSleep() when the computer
// wakes, and every timer that fell due meanwhile runs, the others wait only what is left.
class RealClock final : public QObject, public Clock
{
public:
    // The time since boot, sleep included.
    using BootTimeSource = std::function<Duration()>;

    // On CLOCK_BOOTTIME.
    RealClock();
    // On `bootTime`, for tests that play a sleep.
    explicit RealClock(BootTimeSource bootTime);
    ~RealClock() override;

    QDateTime now() const override;
    Duration monotonicNow() const override;
    TimerId schedule(Duration delay, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    // Runs, in deadline order, every timer whose deadline has passed, and re-arms the others
    // for the time they have left.
    void resumeAfterSleep();
    // Moves this clock's time on by `by` at once, wall time and monotonic time alike, and runs
    // every timer that falls due meanwhile as after a sleep. Only a developer's own drive of the
    // program's time calls it (DeveloperClockJumps); nothing else moves it.
    void jumpAhead(Duration by);
    // What jumpAhead() has added so far.
    Duration jumped() const { return Duration(m_jumped.load()); }
    // Told, on this clock's thread, after every jump (what it added) and every resumeAfterSleep()
    // (zero): a clock of another thread follows this one through it. Empty: nobody.
    void setFollower(std::function<void(Duration jumped)> follower) { m_follower = std::move(follower); }

    // CLOCK_BOOTTIME.
    static Duration systemBootTime();

    // Waits shorter than this are kept to the millisecond; longer ones are coarse (up to 5 %
    // late, so the system can wake once for several).
    static constexpr std::chrono::milliseconds preciseTimerLimit{100};
    static Qt::TimerType timerTypeFor(std::chrono::milliseconds delay);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Timer
    {
        Duration deadline;
        int qtTimerId = 0;
        std::function<void()> callback;
    };

    void arm(TimerId id, Timer& timer);
    void fire(TimerId id);
    void runDueTimers();

    BootTimeSource m_bootTime;
    Duration m_start;
    // What jumpAhead() added, in nanoseconds; other threads may read now().
    std::atomic<Duration::rep> m_jumped{0};
    TimerId m_nextId = 1;
    std::map<TimerId, Timer> m_timers; // in scheduling order, which breaks ties between deadlines
    std::unordered_map<int, TimerId> m_byQtTimer;
    std::function<void(Duration)> m_follower;
};

} // namespace plumora
