#include "PlumoraApp/Rendering/Clock/RenderFrameSource.h"

#include <QQuickWindow>
#include <QScreen>

namespace plumora {

Duration refreshInterval(const QScreen* screen)
{
    const double rate = screen ? screen->refreshRate() : 0.0;
    // Offscreen and some virtual screens report nothing or nonsense.
    const double hertz = rate >= 1.0 && rate <= 1000.0 ? rate : 60.0;
    return seconds(1.0 / hertz);
}

Duration RenderTickPacer::waitBeforeTick(Duration now) const
{
    // A frame may come up to a quarter interval before its time and still tick (swap times
    // jitter); the schedule itself advances by whole intervals, so over any stretch the ticks
    // stay within the refresh rate.
    if (!m_nextDue)
        return Duration::zero();
    const Duration earliest = *m_nextDue - m_interval / 4;
    return now >= earliest ? Duration::zero() : earliest - now;
}

void RenderTickPacer::ticked(Duration now)
{
    // A late tick starts a new schedule rather than catching up with a burst.
    m_nextDue = m_nextDue ? std::max(*m_nextDue, now) + m_interval : now + m_interval;
}

WindowFrameSource::WindowFrameSource(QQuickWindow* window, Clock& clock, QObject* parent)
    : RenderFrameSource(parent), m_window(window), m_clock(clock),
      m_pacer(refreshInterval(window ? window->screen() : nullptr)), m_deferred(clock)
{
    // Under the threaded render loop the swap is reported on the render thread; the tick runs on
    // the main thread.
    if (window)
        connect(window, &QQuickWindow::frameSwapped, this, &WindowFrameSource::onFrameSwapped,
                Qt::QueuedConnection);
}

void WindowFrameSource::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!active) {
        m_deferred.stop();
        return;
    }
    m_pacer.reset();
    if (m_window)
        m_window->update();
}

void WindowFrameSource::onFrameSwapped()
{
    if (!m_active || m_deferred.isActive())
        return;
    const Duration wait = m_pacer.waitBeforeTick(m_clock.monotonicNow());
    if (wait > Duration::zero()) {
        m_deferred.start(wait, [this] { deliver(); });
        return;
    }
    deliver();
}

void WindowFrameSource::deliver()
{
    if (!m_active)
        return;
    m_pacer.ticked(m_clock.monotonicNow());
    const QPointer<WindowFrameSource> self(this);
    emit frame();
    // The tick may have paused or replaced this source.
    if (self && m_active && m_window)
        m_window->update();
}

TimerFrameSource::TimerFrameSource(Clock& clock, Duration interval, QObject* parent)
    : RenderFrameSource(parent), m_interval(interval), m_timer(clock)
{
}

void TimerFrameSource::setActive(bool active)
{
    if (active == isActive())
        return;
    if (active)
        m_timer.startRepeating(m_interval, [this] { emit frame(); });
    else
        m_timer.stop();
}

} // namespace plumora
