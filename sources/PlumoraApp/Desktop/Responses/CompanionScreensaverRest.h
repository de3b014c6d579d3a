#pragma once

#include <QObject>

namespace plumora {

class Clock;
class CompanionRestController;
class CompanionSceneModel;
class ScreenInactivityMonitor;

// Puts the companion to rest while the screensaver (or the lock screen) runs and wakes it when
// the user comes back. A rest queued for another reason (a break the user asked for) is left as
// it is on both sides. Main thread.
class CompanionScreensaverRest : public QObject
{
    Q_OBJECT

public:
    // Everything given outlives the part; without a monitor nothing happens.
    CompanionScreensaverRest(CompanionRestController& rest, CompanionSceneModel& scene, Clock& clock,
                             ScreenInactivityMonitor* monitor, QObject* parent = nullptr);

    void screenInactivityChanged(bool inactive);

private:
    CompanionRestController& m_rest;
    CompanionSceneModel& m_scene;
    Clock& m_clock;
};

} // namespace plumora
