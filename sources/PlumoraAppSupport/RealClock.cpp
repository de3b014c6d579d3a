#include "PlumoraAppSupport/RealClock.h"

#include <QLoggingCategory>
#include <QTimerEvent>

#include <algorithm>
#include <ctime>
#include <vector>

namespace plumora {

namespace {

// A timer that fires well after its deadline: off unless asked for (the journeys turn it on),
// it tells a main loop that slept or spun through its timers from one that merely ran late.
Q_LOGGING_CATEGORY(lcClockLateness, "com.plumora.app.clock", QtWarningMsg)
constexpr Duration kReportedLateness = std::chrono::milliseconds(500);

} // namespace

RealClock::RealClock() : RealClock(&RealClock::systemBootTime) {}

RealClock::RealClock(BootTimeSource bootTime) : m_bootTime(std::move(bootTime)), m_start(m_bootTime()) {}

RealClock::~RealClock() = default;

Duration RealClock::systemBootTime()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

QDateTime RealClock::now() const
{
    const auto jumped = std::chrono::duration_cast<std::chrono::milliseconds>(Duration(m_jumped.load()));
    return QDateTime::currentDateTimeUtc().addMSecs(jumped.count());
}

Duration RealClock::monotonicNow() const
{
    return m_bootTime() - m_start + Duration(m_jumped.load());
}

Clock::TimerId RealClock::schedule(Duration delay, std::function<void()> callback)
{
    const TimerId id = m_nextId++;
    Timer& timer = m_timers[id];
    timer.deadline = monotonicNow() + std::max(delay, Duration::zero());
    timer.callback = std::move(callback);
    arm(id, timer);
    return id;
}

void RealClock::cancel(TimerId id)
{
    const auto found = m_timers.find(id);
    if (found == m_timers.end())
        return;
    killTimer(found->second.qtTimerId);
    m_byQtTimer.erase(found->second.qtTimerId);
    m_timers.erase(found);
}

void RealClock::resumeAfterSleep()
{
    runDueTimers();
    if (m_follower)
        m_follower(Duration::zero());
}

void RealClock::runDueTimers()
{
    const Duration now = monotonicNow();
    std::vector<std::pair<Duration, TimerId>> due;
    for (auto& [id, timer] : m_timers) {
        if (timer.deadline <= now) {
            due.emplace_back(timer.deadline, id);
        } else {
            killTimer(timer.qtTimerId);
            m_byQtTimer.erase(timer.qtTimerId);
            arm(id, timer);
        }
    }
    // Ties keep the scheduling order, as the ids grow with it.
    std::sort(due.begin(), due.end());
    for (const auto& [deadline, id] : due)
        fire(id); // a callback may have cancelled a later one: fire() skips it
}

void RealClock::jumpAhead(Duration by)
{
    const Duration added = std::max(by, Duration::zero());
    m_jumped += added.count();
    runDueTimers();
    if (m_follower)
        m_follower(added);
}

Qt::TimerType RealClock::timerTypeFor(std::chrono::milliseconds delay)
{
    // Frames and the short steps of an animation need their millisecond; a longer wait (a poll,
    // a hold, a time-out) lets the system batch it with other wake-ups, a few percent late.
    return delay < preciseTimerLimit ? Qt::PreciseTimer : Qt::CoarseTimer;
}

void RealClock::arm(TimerId id, Timer& timer)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        std::max(timer.deadline - monotonicNow(), Duration::zero()));
    timer.qtTimerId = startTimer(left, timerTypeFor(left));
    m_byQtTimer[timer.qtTimerId] = id;
}

void RealClock::fire(TimerId id)
{
    const auto found = m_timers.find(id);
    if (found == m_timers.end())
        return;
    // Qt timers repeat; ours are one-shot. Take the callback out before running it, since
    // it may schedule or cancel other timers.
    killTimer(found->second.qtTimerId);
    m_byQtTimer.erase(found->second.qtTimerId);
    if (lcClockLateness().isDebugEnabled()) {
        const Duration late = monotonicNow() - found->second.deadline;
        if (late > kReportedLateness)
            qCDebug(lcClockLateness) << "a timer fired"
                                     << std::chrono::duration_cast<std::chrono::milliseconds>(late).count()
                                     << "ms after its deadline";
    }
    auto callback = std::move(found->second.callback);
    m_timers.erase(found);
    callback();
}

void RealClock::timerEvent(QTimerEvent* event)
{
    const auto found = m_byQtTimer.find(event->timerId());
    if (found == m_byQtTimer.end())
        return;
    fire(found->second);
}

} // namespace plumora
