#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QPointer>

#include <algorithm>

class QQuickWindow;
class QScreen;

namespace plumora {

// One display refresh of the screen the companion is drawn on. Main thread.
class RenderFrameSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // While active, `frame` fires once per display refresh; while inactive, never.
    virtual void setActive(bool active) = 0;
    virtual bool isActive() const = 0;
    // Frames come at least `interval` apart however fast the display refreshes; zero gives the
    // display's own rate again.
    virtual void setMinimumInterval(Duration interval) = 0;

signals:
    void frame();
};

// The time between two refreshes of `screen`; 60 Hz when there is no screen or it reports no
// usable rate.
Duration refreshInterval(const QScreen* screen);

// Keeps ticks at or below the refresh rate when frames come faster than the screen refreshes
// (no vertical sync, or extra updates from other items), while letting a frame that comes a
// little early through, so a vsynced window keeps its full rate.
class RenderTickPacer
{
public:
    explicit RenderTickPacer(Duration interval) : m_refresh(interval), m_interval(interval) {}

    // How long a frame that arrives at `now` must wait before it may tick; zero to tick now.
    Duration waitBeforeTick(Duration now) const;
    // Records a tick made at `now`.
    void ticked(Duration now);
    void reset() { m_nextDue.reset(); }
    // Ticks at least `interval` apart; never closer than the refresh interval.
    void setMinimumInterval(Duration interval) { m_interval = std::max(m_refresh, interval); }
    Duration interval() const { return m_interval; }

private:
    Duration m_refresh;
    Duration m_interval;
    std::optional<Duration> m_nextDue;
};

// Frames of a Qt Quick window: while active, each swapped frame fires `frame`, paced to the
// display rate. The window is never asked to draw for the tick's sake: a tick that changed
// nothing on screen brings no swap, and the next tick follows one refresh interval later from a
// timer, so the window redraws only what the ticks change.
class WindowFrameSource final : public RenderFrameSource
{
    Q_OBJECT
public:
    WindowFrameSource(QQuickWindow* window, Clock& clock, QObject* parent = nullptr);

    void setActive(bool active) override;
    bool isActive() const override { return m_active; }
    void setMinimumInterval(Duration interval) override { m_pacer.setMinimumInterval(interval); }

private:
    void onFrameSwapped();
    void deliver();

    QPointer<QQuickWindow> m_window;
    Clock& m_clock;
    RenderTickPacer m_pacer;
    // The next tick: held back by the pacer, or standing in for a swap that may not come.
    ClockTimer m_deferred;
    bool m_waitingForPacer = false;
    bool m_active = false;
};

// Frames from a timer at a fixed interval on the injected clock: where no window draws, and in
// tests on the virtual clock.
class TimerFrameSource final : public RenderFrameSource
{
    Q_OBJECT
public:
    TimerFrameSource(Clock& clock, Duration interval, QObject* parent = nullptr);

    void setActive(bool active) override;
    bool isActive() const override { return m_timer.isActive(); }
    void setMinimumInterval(Duration interval) override;

private:
    Duration m_interval;
    Duration m_minimumInterval{0};
    ClockTimer m_timer;
};

} // namespace plumora
