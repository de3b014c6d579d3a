#pragma once

#include <QObject>

#include <functional>

namespace plumora {

class CompanionDesktopActivityQueries;
struct CreatorFigure;

// How every creator card runs its action: at once, or after the countdown while the same
// companion is still selected; and the stop that ends a creator routine and puts the figure at
// rest. The countdown's state is autonomy's (DesktopCreatorRun). Main thread.
class CreatorTrigger : public QObject
{
    Q_OBJECT

public:
    // Both outlive the trigger.
    struct Parts
    {
        const CreatorFigure& figure;
        // The activity or seat the figure rests in, whose exit the stop plays.
        const CompanionDesktopActivityQueries& activityQueries;
    };
    explicit CreatorTrigger(const Parts& parts, QObject* parent = nullptr);
    ~CreatorTrigger() override;

    // Runs `action` now when the delay is 0 or less, else after the delay; a new trigger replaces
    // a pending one, and a pack switched meanwhile drops the action. Ignored while the studio is
    // unavailable.
    void creatorPerform(std::function<void()> action);
    void creatorCancelPendingDelayedTrigger();
    // Ends the queue and whatever creator routine holds the figure, playing the exit or
    // stand-up clip of the pose it rests in, else returning it to idle.
    void creatorStopQueue();

private:
    Parts m_parts;
};

} // namespace plumora
