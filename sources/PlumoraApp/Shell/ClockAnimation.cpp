#include "PlumoraApp/Shell/ClockAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumora {

ClockAnimation::ClockAnimation(Clock& clock) : m_clock(clock), m_timer(clock) {}

void ClockAnimation::start(Duration duration, QEasingCurve curve, std::function<void(double)> step,
                           std::function<void()> finished)
{
    m_start = m_clock.monotonicNow();
    m_duration = duration;
    m_curve = std::move(curve);
    m_step = std::move(step);
    m_finished = std::move(finished);
    m_timer.startRepeating(seconds(1.0 / frameRate), [this] { tick(); });
}

void ClockAnimation::stop()
{
    m_timer.stop();
    m_step = {};
    m_finished = {};
}

void ClockAnimation::tick()
{
    const Duration elapsed = m_clock.monotonicNow() - m_start;
    const double progress = m_duration <= Duration::zero()
                                ? 1.0
                                : std::clamp(toSeconds(elapsed) / toSeconds(m_duration), 0.0, 1.0);
    if (progress < 1.0) {
        if (m_step)
            m_step(m_curve.valueForProgress(progress));
        return;
    }
    // Taken before the calls: either may start another animation on this object.
    auto step = std::move(m_step);
    auto finished = std::move(m_finished);
    m_timer.stop();
    if (step)
        step(1.0);
    if (finished)
        finished();
}

QEasingCurve ClockAnimation::cubicBezier(QPointF first, QPointF second)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(first, second, QPointF(1, 1));
    return curve;
}

Duration springSettlingDuration(double perceptualSeconds, double bounce)
{
    constexpr double settledFraction = 0.001;
    const double dampingRatio = 1.0 - std::clamp(bounce, 0.0, 1.0);
    const double angularFrequency = 2 * std::numbers::pi / perceptualSeconds;
    return seconds(std::log(1 / settledFraction) / (dampingRatio * angularFrequency));
}

} // namespace plumora
