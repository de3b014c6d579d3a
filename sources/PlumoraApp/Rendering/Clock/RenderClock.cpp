#include "PlumoraApp/Rendering/Clock/RenderClock.h"

#include "PlumoraApp/Rendering/Clock/RenderFrameSource.h"

#include <QGuiApplication>

#include <algorithm>

namespace plumora {

RenderClockStage::~RenderClockStage() = default;

RenderClock::RenderClock(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_stage(parts.stage), m_heartbeat(parts.clock),
      m_fallback(parts.clock)
{
}

RenderClock::~RenderClock()
{
    dropFrameSource();
}

void RenderClock::start(QQuickWindow* drivingWindow)
{
    start(std::make_unique<WindowFrameSource>(drivingWindow, m_clock));
}

void RenderClock::start(std::unique_ptr<RenderFrameSource> frames)
{
    dropFrameSource();
    m_frames = frames.release();
    m_frames->setParent(this);
    connect(m_frames, &RenderFrameSource::frame, this, &RenderClock::ticked);
    m_frames->setMinimumInterval(m_minimumInterval);
    // A new clock starts paused and follows the stage from its first heartbeat.
    m_frames->setActive(m_isLive);
    m_fallback.stop();
    ++m_fallbackGeneration;
    if (!m_heartbeat.isActive())
        m_heartbeat.startRepeating(heartbeatInterval, [this] { heartbeat(); });
}

void RenderClock::startFallback(std::optional<Duration> frameInterval)
{
    if (m_frames)
        return;
    m_fallbackInterval = frameInterval.value_or(refreshInterval(QGuiApplication::primaryScreen()));
    ++m_fallbackGeneration;
    fallbackIteration();
}

void RenderClock::setMinimumTickInterval(Duration interval)
{
    if (interval == m_minimumInterval)
        return;
    m_minimumInterval = interval;
    // The fallback takes the new interval at its next round.
    if (m_frames)
        m_frames->setMinimumInterval(interval);
}

void RenderClock::stop()
{
    dropFrameSource();
    m_fallback.stop();
    ++m_fallbackGeneration;
    m_heartbeat.stop();
}

void RenderClock::wake()
{
    if (m_frames) {
        m_isLive = true;
        m_frames->setActive(true);
        if (!m_heartbeat.isActive())
            m_heartbeat.startRepeating(heartbeatInterval, [this] { heartbeat(); });
    } else if (m_fallback.isActive()) {
        // The resting fallback waits a whole heartbeat before its next look: start over live.
        ++m_fallbackGeneration;
        fallbackIteration(true);
    }
}

void RenderClock::dropFrameSource()
{
    if (!m_frames)
        return;
    // The source may be the one whose frame is being delivered right now.
    m_frames->setActive(false);
    m_frames->disconnect(this);
    m_frames->deleteLater();
    m_frames = nullptr;
}

void RenderClock::heartbeat()
{
    m_isLive = m_stage.needsLiveLayout();
    if (m_frames)
        m_frames->setActive(m_isLive);
    if (!m_isLive && m_frames && m_stage.mayRestDeeply())
        m_heartbeat.stop();
}

void RenderClock::fallbackIteration(bool forceLive)
{
    // Whether this round ticks is decided before its wait, as the stage stood then.
    const bool live = forceLive || m_stage.needsLiveLayout();
    const quint64 generation = m_fallbackGeneration;
    m_fallback.start(live ? std::max(m_fallbackInterval, m_minimumInterval) : heartbeatInterval,
                     [this, live, generation] {
                         const QPointer<RenderClock> self(this);
                         if (live)
                             Q_EMIT ticked();
                         // The tick may have stopped, restarted or destroyed the clock.
                         if (self && generation == m_fallbackGeneration)
                             fallbackIteration();
                     });
}

} // namespace plumora
