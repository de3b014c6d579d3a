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
        m_waitingForPacer = false;
        return;
    }
    m_pacer.reset();
    // The first tick comes from the timer: asking the window for a picture here would redraw
    // the whole window although nothing may have changed yet.
    m_waitingForPacer = false;
    m_deferred.start(Duration::zero(), [this] { deliver(); });
}

void WindowFrameSource::onFrameSwapped()
{
    if (!m_active || m_waitingForPacer)
        return;
    // A swap came: the window drew, so its frames pace the ticks again instead of the timer.
    m_deferred.stop();
    const Duration wait = m_pacer.waitBeforeTick(m_clock.monotonicNow());
    if (wait > Duration::zero()) {
        m_waitingForPacer = true;
        m_deferred.start(wait, [this] { deliver(); });
        return;
    }
    deliver();
}

void WindowFrameSource::deliver()
{
    m_waitingForPacer = false;
    if (!m_active)
        return;
    m_pacer.ticked(m_clock.monotonicNow());
    const QPointer<WindowFrameSource> self(this);
    emit frame();
    // The tick may have paused or replaced this source. The window is not asked to draw: only
    // the items the tick changed ask for a picture, and the swap that follows brings the next
    // tick. A tick that changed nothing brings no swap, so the next one comes after an interval.
    if (self && m_active)
        m_deferred.start(m_pacer.interval(), [this] { deliver(); });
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
        m_timer.startRepeating(std::max(m_interval, m_minimumInterval), [this] { emit frame(); });
    else
        m_timer.stop();
}

void TimerFrameSource::setMinimumInterval(Duration interval)
{
    if (interval == m_minimumInterval)
        return;
    m_minimumInterval = interval;
    if (isActive()) {
        m_timer.stop();
        setActive(true);
    }
}

} // namespace plumora
