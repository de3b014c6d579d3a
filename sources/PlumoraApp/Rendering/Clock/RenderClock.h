#pragma once

#include "PlumoraApp/Rendering/Clock/RenderClockStage.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QQuickWindow;

namespace plumora {

class RenderFrameSource;

// The desktop stage's heartbeat: emits `ticked` on the main thread once per display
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
    struct Parts
    {
        Clock& clock;
        // Outlives the clock.
        const RenderClockStage& stage;
    };

    explicit RenderClock(Parts parts, QObject* parent = nullptr);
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

Q_SIGNALS:
    // One render tick. A receiver may stop, restart or destroy the clock.
    void ticked();

private:
    void dropFrameSource();
    void heartbeat();
    void fallbackIteration(bool forceLive = false);

    Clock& m_clock;
    const RenderClockStage& m_stage;
    QPointer<RenderFrameSource> m_frames;
    ClockTimer m_heartbeat;
    ClockTimer m_fallback;
    Duration m_fallbackInterval{0};
    Duration m_minimumInterval{0};
    quint64 m_fallbackGeneration = 0; // bumped whenever the running fallback loop must end
    bool m_isLive = false;
};

} // namespace plumora
