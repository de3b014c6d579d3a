#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QEasingCurve>
#include <QPointF>

#include <functional>

namespace plumora {

// A value moved from 0 to 1 over a duration on the injected clock, eased by a curve, one step
// per display frame. Window properties (a panel's opacity and frame) are animated with it
// rather than with Qt's animation timers, so tests drive a fade with the virtual clock.
class ClockAnimation
{
public:
    // Steps per second.
    static constexpr double frameRate = 60;

    explicit ClockAnimation(Clock& clock);

    // Replaces a running animation (its completion does not run). `step` gets the eased
    // progress; the last step is 1, then `finished` runs.
    void start(Duration duration, QEasingCurve curve, std::function<void(double)> step,
               std::function<void()> finished = {});
    // Ends a running animation where it is, without its last step or its completion.
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // A cubic Bézier timing curve from (0, 0) to (1, 1) with these two control points.
    static QEasingCurve cubicBezier(QPointF first, QPointF second);

private:
    void tick();

    Clock& m_clock;
    ClockTimer m_timer;
    Duration m_start{0};
    Duration m_duration{0};
    QEasingCurve m_curve;
    std::function<void(double)> m_step;
    std::function<void()> m_finished;
};

// How long a spring of this perceptual duration and bounce takes to settle: until its
// envelope has fallen to a thousandth of the distance.
Duration springSettlingDuration(double perceptualSeconds, double bounce);

} // namespace plumora
