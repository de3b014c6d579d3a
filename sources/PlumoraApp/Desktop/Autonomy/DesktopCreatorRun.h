#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

class DesktopAutonomyGates;

// The creator studio's run on the desktop: the activity family it plays, its queue and the
// trigger countdown. The motion sequence it runs under is the gates' (it holds autonomy still).
// Main thread.
class DesktopCreatorRun : public QObject
{
    Q_OBJECT

public:
    // Outlives the run.
    explicit DesktopCreatorRun(DesktopAutonomyGates& gates, QObject* parent = nullptr);

    const std::optional<QString>& creatorActivityFamilyID() const { return m_familyID; }
    void setCreatorActivityFamilyID(const std::optional<QString>& id);
    bool creatorQueueIsPlaying() const { return m_queuePlaying; }
    void setCreatorQueueIsPlaying(bool playing);
    double creatorTriggerDelaySeconds() const { return m_triggerDelay; }
    void setCreatorTriggerDelaySeconds(double seconds);
    bool creatorTriggerCountdownIsActive() const { return m_countdownActive; }
    void setCreatorTriggerCountdownIsActive(bool active);
    // The task that plays the creator queue.
    void setCreatorQueueTask(TaskHandle task) { m_queueTask = std::move(task); }
    // Cancels the queue's task and clears it and the playing flag; the figure stays as it is.
    void dropCreatorQueue();
    // Cancels the queue's task only: a new queue takes over and the flag stays as it is.
    void cancelCreatorQueueTask() const { m_queueTask.cancel(); }
    // The pending delayed trigger's task; at most one waits.
    const TaskHandle& creatorDelayedTriggerTask() const { return m_delayedTriggerTask; }
    void setCreatorDelayedTriggerTask(TaskHandle task) { m_delayedTriggerTask = std::move(task); }

    // Stops the run, its queue and its family; the figure's motion is no longer the run's.
    void stop();
    // Stops the run when it owns the figure's current motion; false when it does not.
    bool releaseIfOwningMotion();

Q_SIGNALS:
    void creatorActivityFamilyIDChanged();
    void creatorQueueIsPlayingChanged();
    void creatorTriggerDelaySecondsChanged();
    void creatorTriggerCountdownIsActiveChanged();

private:
    DesktopAutonomyGates& m_gates;
    std::optional<QString> m_familyID;
    bool m_queuePlaying = false;
    double m_triggerDelay = 0;
    bool m_countdownActive = false;
    TaskHandle m_queueTask;
    TaskHandle m_delayedTriggerTask;
};

} // namespace plumora
