#pragma once

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraCore/Stage/BrowserAwarenessSuppressionTrack.h"

#include <QObject>

#include <optional>

namespace plumora {

// The overlay root's suppression track: while browser awareness hides the companion a
// substitute figure emerges at a notch shoulder; when the suppression ends it retreats, and the
// track clears once the retreat has run (unless the suppression came back meanwhile).
class BrowserAwarenessSuppressionTracker : public QObject
{
    Q_OBJECT

public:
    explicit BrowserAwarenessSuppressionTracker(Clock& clock, QObject* parent = nullptr);

    // Starts the track on a suppression (at `currentShoulder`), retreats it when it ends. Called
    // when the indicator changes and when the overlay comes on screen.
    void syncSuppressionTrack(bool isSuppressed, NotchShoulder currentShoulder);
    // The overlay left the screen: no clear runs and the overlay is lowered; the track stays.
    void overlayDisappeared();

    const std::optional<BrowserAwarenessSuppressionTrackState>& suppressionTrack() const { return m_track; }
    QDateTime now() const { return m_clock.now(); }
    // What styles the notch chrome while the track shows.
    std::optional<CompanionPlacementTransition> suppressionPortalTransition() const;

Q_SIGNALS:
    void suppressionTrackChanged();
    // The overlay is to be raised for the suppression figure, or lowered again; autonomy
    // re-places the overlay window.
    void overlayPromotionRequested(bool promoted);

private:
    void armClear(Duration delay);
    void clearIfStillRetreating(const QDateTime& retreatStartedAt);
    void clearTrack();
    void setPromoted(bool promoted);

    Clock& m_clock;
    std::optional<BrowserAwarenessSuppressionTrackState> m_track;
    bool m_suppressed = false;
    ClockTimer m_clearTimer;
};

} // namespace plumora
