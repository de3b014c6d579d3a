#include "PlumoraAppSupport/RealClock.h"

#include <QTimerEvent>

namespace plumora {

RealClock::RealClock()
{
    m_elapsed.start();
}

RealClock::~RealClock() = default;

QDateTime RealClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

Duration RealClock::monotonicNow() const
{
    return Duration(m_elapsed.nsecsElapsed());
}

Clock::TimerId RealClock::schedule(Duration delay, std::function<void()> callback)
{
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Duration::zero()));
    const int id = startTimer(ms, Qt::PreciseTimer);
    m_callbacks.emplace(id, std::move(callback));
    return static_cast<TimerId>(id);
}

void RealClock::cancel(TimerId id)
{
    const auto found = m_callbacks.find(static_cast<int>(id));
    if (found == m_callbacks.end())
        return;
    killTimer(found->first);
    m_callbacks.erase(found);
}

void RealClock::timerEvent(QTimerEvent* event)
{
    const auto found = m_callbacks.find(event->timerId());
    if (found == m_callbacks.end())
        return;
    // Qt timers repeat; ours are one-shot. Take the callback out before running it, since
    // it may schedule or cancel other timers.
    killTimer(found->first);
    auto callback = std::move(found->second);
    m_callbacks.erase(found);
    callback();
}

} // namespace plumora
