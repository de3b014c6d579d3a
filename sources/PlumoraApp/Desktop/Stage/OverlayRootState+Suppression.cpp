#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionTracker.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraAppSupport/Published.h"

namespace plumora {

void OverlayRootState::setSuppressionTracker(BrowserAwarenessSuppressionTracker* tracker)
{
    if (m_tracker)
        disconnect(m_tracker, nullptr, this, nullptr);
    m_tracker = tracker;
    if (m_tracker)
        connect(m_tracker, &BrowserAwarenessSuppressionTracker::suppressionTrackChanged, this,
                &OverlayRootState::updateSuppressionTrackPresence);
    updateSuppressionTrackPresence();
}

void OverlayRootState::setBrowserAwarenessSuppressionIndicatorVisible(bool visible)
{
    if (!published::assignValue(m_suppressionIndicatorVisible, visible))
        return;
    Q_EMIT suppressionIndicatorChanged();
    m_suppressionIndicatorChanging = true;
    syncSuppressionTrack();
    m_suppressionIndicatorChanging = false;
}

void OverlayRootState::syncSuppressionTrack()
{
    if (m_tracker)
        m_tracker->syncSuppressionTrack(m_suppressionIndicatorVisible, m_currentShoulder);
}

void OverlayRootState::overlayDisappeared()
{
    if (m_tracker)
        m_tracker->overlayDisappeared();
}

void OverlayRootState::updateSuppressionTrackPresence()
{
    OverlayLayerSlots::RootFacts facts = m_facts;
    facts.suppressionTrackPresent = m_tracker && m_tracker->suppressionTrack().has_value();
    setFacts(facts);
}

QVariantMap OverlayRootState::suppressionMotion(double /*renderSeconds*/) const
{
    if (!m_tracker || !m_tracker->suppressionTrack())
        return {};
    const std::optional<NotchShoulderMotion> motion = m_tracker->suppressionTrack()->motion(m_tracker->now());
    if (!motion)
        return {};
    return {{QStringLiteral("shoulder"),
             motion->shoulder == NotchShoulder::left ? QStringLiteral("left") : QStringLiteral("right")},
            {QStringLiteral("horizontalProgress"), motion->horizontalProgress},
            {QStringLiteral("riseProgress"), motion->riseProgress},
            {QStringLiteral("outsideTravelScale"), motion->outsideTravelScale}};
}

} // namespace plumora
