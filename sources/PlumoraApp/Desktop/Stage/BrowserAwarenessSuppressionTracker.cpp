#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionTracker.h"

namespace plumora {

BrowserAwarenessSuppressionTracker::BrowserAwarenessSuppressionTracker(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_clearTimer(clock)
{
}

std::optional<CompanionPlacementTransition>
BrowserAwarenessSuppressionTracker::suppressionPortalTransition() const
{
    if (!m_track)
        return std::nullopt;
    return m_track->placementTransition();
}

void BrowserAwarenessSuppressionTracker::syncSuppressionTrack(bool isSuppressed,
                                                              NotchShoulder currentShoulder)
{
    m_clearTimer.stop();
    m_suppressed = isSuppressed;
    const QDateTime now = m_clock.now();
    if (isSuppressed) {
        m_track = BrowserAwarenessSuppressionTrackState{now, std::nullopt, currentShoulder};
        Q_EMIT suppressionTrackChanged();
        setPromoted(true);
        return;
    }
    if (!m_track) {
        setPromoted(false);
        return;
    }
    const double retreat = BrowserAwarenessSuppressionTrackState::retreatSeconds();
    if (!m_track->retreatStartedAt) {
        if (retreat <= 0) {
            clearTrack();
            return;
        }
        m_track->retreatStartedAt = now;
        Q_EMIT suppressionTrackChanged();
        armClear(seconds(retreat));
        return;
    }
    // Back on screen during a retreat whose clear was cancelled: finish it on time.
    const double elapsed = static_cast<double>(m_track->retreatStartedAt->msecsTo(now)) / 1000.0;
    if (elapsed >= retreat) {
        clearTrack();
        return;
    }
    armClear(seconds(retreat - std::max(elapsed, 0.0)));
}

void BrowserAwarenessSuppressionTracker::overlayDisappeared()
{
    m_clearTimer.stop();
    setPromoted(false);
}

void BrowserAwarenessSuppressionTracker::armClear(Duration delay)
{
    const QDateTime retreatStartedAt = *m_track->retreatStartedAt;
    m_clearTimer.start(delay, [this, retreatStartedAt] { clearIfStillRetreating(retreatStartedAt); });
}

void BrowserAwarenessSuppressionTracker::clearIfStillRetreating(const QDateTime& retreatStartedAt)
{
    if (m_suppressed || !m_track || m_track->retreatStartedAt != retreatStartedAt)
        return;
    clearTrack();
}

void BrowserAwarenessSuppressionTracker::clearTrack()
{
    m_track.reset();
    Q_EMIT suppressionTrackChanged();
    setPromoted(false);
}

void BrowserAwarenessSuppressionTracker::setPromoted(bool promoted)
{
    Q_EMIT overlayPromotionRequested(promoted);
}

} // namespace plumora
