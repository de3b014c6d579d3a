#pragma once

#include "PlumoraAppSupport/Clock.h"

#include <QElapsedTimer>
#include <QObject>

#include <unordered_map>

namespace plumora {

// Time from the system, timers from the Qt event loop of the thread that owns the clock.
class RealClock final : public QObject, public Clock
{
public:
    RealClock();
    ~RealClock() override;

    QDateTime now() const override;
    Duration monotonicNow() const override;
    TimerId schedule(Duration delay, std::function<void()> callback) override;
    void cancel(TimerId id) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QElapsedTimer m_elapsed;
    std::unordered_map<int, std::function<void()>> m_callbacks; // by Qt timer id
};

} // namespace plumora
