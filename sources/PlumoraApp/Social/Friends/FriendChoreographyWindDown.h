#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

class Clock;

// What the wind-down reads of the desktop figure and asks of its activities.
class FriendChoreographyFigure
{
public:
    virtual ~FriendChoreographyFigure();
    // The companion is on the desktop (not in the notch).
    virtual bool livesOnDesktop() const = 0;
    // A phased activity runs and it has an exit phase.
    virtual bool inPhasedActivityWithExit() const = 0;
    // The figure sits in a pose it stands up from.
    virtual bool seatedWithStandUp() const = 0;
    // The base track already plays an activity's exit.
    virtual bool baseIsPhasedActivityWindDown() const = 0;
    // The clip that ends the resting pose: the phased activity's exit, else the stand-up; none
    // when the figure rests in no such pose.
    virtual std::optional<QString> restingPoseExitAnimationName() const = 0;
    // Plays the activity's exit (or the stand-up) once; declined while dragged, airborne or
    // perched.
    virtual void windDownDesktopPhasedActivity() = 0;
};

// Friends choreography (a friend's gift arriving, the companion carrying an emoji off) waits
// while the desktop figure is in a phased activity that has an exit, seated, or already leaving
// one. Beginning the wind-down asks the activities to end it and waits, polling, for at most 24 s
// for the figure to be free; there is never more than one wait. Main thread.
class FriendChoreographyWindDown : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        FriendChoreographyFigure& figure;
    };
    explicit FriendChoreographyWindDown(const Parts& parts, QObject* parent = nullptr);
    ~FriendChoreographyWindDown() override;

    // "activity-wind-down" while the figure must first finish what it is doing; none otherwise.
    std::optional<QString> friendChoreographyActivityWindDownReason() const;
    // Asks for the wind-down (every call) and starts the wait (only when none runs).
    void beginFriendChoreographyActivityWindDownIfNeeded();
    // A wait runs.
    bool isWaiting() const { return m_resumeTask.isRunning(); }

    // A new user: the wait ends without trying anything again.
    void reset();

Q_SIGNALS:
    // The wait saw the figure free: the gift delivery tries again.
    void windDownEnded();

private:
    QCoro::Task<> waitForWindDown(TaskContext context, Duration deadline);

    Parts m_parts;
    // Last: its task reads the members above.
    SerialTask m_resumeTask;
};

} // namespace plumora
