#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>

#include <set>

namespace plumora {

// The beat of the onboarding's desktop layers: 30 ticks a second on the injected clock, running
// only while some layer asks for it (a layer shows and motion is allowed). Main thread.
class OnboardingLayerClock : public QObject
{
    Q_OBJECT

public:
    static constexpr Duration interval = std::chrono::microseconds(33'334);

    explicit OnboardingLayerClock(Clock& clock, QObject* parent = nullptr);

    Clock& clock() const { return m_clock; }
    // A layer starts or stops wanting ticks.
    void setWanted(const QObject* layer, bool wanted);
    bool isRunning() const { return m_timer.isActive(); }

Q_SIGNALS:
    void ticked();

private:
    Clock& m_clock;
    ClockTimer m_timer;
    std::set<const QObject*> m_wanting;
};

} // namespace plumora
