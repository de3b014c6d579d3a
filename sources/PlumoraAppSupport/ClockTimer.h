#pragma once

#include "PlumoraAppSupport/Clock.h"

#include <QPointer>

#include <memory>

namespace plumora {

// A timer on the injected clock, owned by whoever holds it: destroying or stopping it
// guarantees its callback never runs again, so a member timer cannot call into a dead owner.
class ClockTimer
{
public:
    explicit ClockTimer(Clock& clock);
    ~ClockTimer();
    ClockTimer(const ClockTimer&) = delete;
    ClockTimer& operator=(const ClockTimer&) = delete;

    // Restarts the timer if it is already running.
    void start(Duration delay, std::function<void()> callback);
    // Fires every `interval`, the first time after one interval.
    void startRepeating(Duration interval, std::function<void()> callback);
    void stop();
    bool isActive() const { return m_timerId != 0; }

private:
    void arm(Duration delay);
    void fire();

    Clock* m_clock;
    Clock::TimerId m_timerId = 0;
    Duration m_interval{0};
    bool m_repeating = false;
    std::shared_ptr<std::function<void()>> m_callback;
};

// Runs `callback` once after `delay`, unless `context` has been destroyed by then.
void singleShot(Clock& clock, Duration delay, QObject* context, std::function<void()> callback);

} // namespace plumora
