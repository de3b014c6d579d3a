#pragma once

#include <QObject>

namespace plumora {

class Clock;
class CompanionSceneModel;
class DesktopSettling;
class DesktopStageModel;

// What the desktop does when the menu closes: a timed response animation still running then
// gives way to the idle pose, unless the companion is off the desktop or a reminder waits. Its
// own rule over the stage, the scene and the settling; the placement's composition connects the
// menu's request to it. Main thread.
class MenuCloseResponseSettling : public QObject
{
    Q_OBJECT

public:
    // All outlive the part.
    struct Parts
    {
        const DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        // Restores the idle pose.
        DesktopSettling& settling;
        const Clock& clock;
    };
    explicit MenuCloseResponseSettling(const Parts& parts, QObject* parent = nullptr);

    void settleDesktopResponseAfterSuspendedPoll();

private:
    Parts m_parts;
};

} // namespace plumora
