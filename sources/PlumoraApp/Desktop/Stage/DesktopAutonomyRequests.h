#pragma once

#include <QObject>

namespace plumora {

// What the stage's parts tell autonomy, built before it: each call is a signal that autonomy's
// composition connects to autonomy, so without autonomy nothing happens. The stage's composition
// makes the one instance and hands it to the parts. Main thread.
class DesktopAutonomyRequests : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Where the user last put the companion down.
    void setUserHotspotProgress(double progress) { Q_EMIT userHotspotProgressSet(progress); }
    void applyDesktopSleepCommentaryCycle() { Q_EMIT desktopSleepCommentaryCycleRequested(); }
    void applyNotchSleepPresence(bool syncPlayback) { Q_EMIT notchSleepPresenceRequested(syncPlayback); }
    // Shows the companion crowned at the notch (its resting presence there).
    void showNotchPresenceCrown() { Q_EMIT notchPresenceCrownRequested(); }
    // Measures the walkable platforms against the current screen again.
    void refreshWalkablePlatforms() { Q_EMIT walkablePlatformsRefreshRequested(); }

Q_SIGNALS:
    void userHotspotProgressSet(double progress);
    void desktopSleepCommentaryCycleRequested();
    void notchSleepPresenceRequested(bool syncPlayback);
    void notchPresenceCrownRequested();
    void walkablePlatformsRefreshRequested();
};

} // namespace plumora
