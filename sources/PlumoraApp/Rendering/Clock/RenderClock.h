#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QQuickWindow;

namespace plumora {

class RenderFrameSource;

// The desktop stage's heartbeat: calls the tick handler on the main thread once per display
// refresh while the stage needs per-frame layout, and not at all while it rests. Liveness is
// sampled every 0.25 s, so a resting companion costs one cheap check four times a second; a stage
// that may rest deeply (nothing on it can start moving without waking the clock) is not sampled
// at all until the next wake().
//
// Preferred source: the frames of the overlay's window (start); without one, a timer at the
// screen's refresh rate (startFallback). The clock never keeps the screen awake: it holds no
// screensaver or sleep inhibition, so the desktop may blank and sleep as usual.
class RenderClock : public QObject
{
    Q_OBJECT
public:
    RenderClock(Clock& clock, std::function<bool()> stageNeedsLiveLayout, std::function<void()> onTick,
                QObject* parent = nullptr);

    // Asked at a heartbeat that finds the stage at rest: true stops the heartbeat until wake().
    void setStageMayRestDeeply(std::function<bool()> mayRest) { m_stageMayRestDeeply = std::move(mayRest); }
    ~RenderClock() override;

    // Ticks from `drivingWindow`'s frames. Replaces any frame source and ends the fallback.
    void start(QQuickWindow* drivingWindow);
    // The same with any source of display refreshes.
    void start(std::unique_ptr<RenderFrameSource> frames);
    // Ticks from a timer, every `frameInterval` (the primary screen's refresh interval when not
    // given) while live, else checks again every 0.25 s. Does nothing while a frame source is
    // attached.
    void startFallback(std::optional<Duration> frameInterval = std::nullopt);
    // Stops everything. A stopped clock can be started again and keeps its live flag.
    void stop();
    // Ticks from the next display refresh on, without waiting for the heartbeat: for a playback
    // that changed while the clock rested. The next heartbeat decides again whether it goes on;
    // a heartbeat stopped by a deep rest starts again.
    void wake();

    // Ticks at least `interval` apart, from the frame source or the fallback; zero ticks at the
    // display's rate again.
    void setMinimumTickInterval(Duration interval);

    // Whether the stage needed per-frame ticks at the last heartbeat.
    bool isLive() const { return m_isLive; }
    bool hasFrameSource() const { return m_frames != nullptr; }
    bool isFallbackRunning() const { return m_fallback.isActive(); }
    bool isHeartbeatRunning() const { return m_heartbeat.isActive(); }

    static constexpr Duration heartbeatInterval = std::chrono::milliseconds(250);

private:
    void dropFrameSource();
    void heartbeat();
    void fallbackIteration(bool forceLive = false);

    Clock& m_clock;
    std::function<bool()> m_stageNeedsLiveLayout;
    std::function<void()> m_onTick;
    std::function<bool()> m_stageMayRestDeeply;
    QPointer<RenderFrameSource> m_frames;
    ClockTimer m_heartbeat;
    ClockTimer m_fallback;
    Duration m_fallbackInterval{0};
    Duration m_minimumInterval{0};
    quint64 m_fallbackGeneration = 0; // bumped whenever the running fallback loop must end
    bool m_isLive = false;
};

} // namespace plumora
