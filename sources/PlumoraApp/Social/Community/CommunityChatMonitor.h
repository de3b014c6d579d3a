#pragma once

#include "PlumoraApp/Social/Community/PlumoraCommunityChatServicing.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>

#include <memory>

namespace plumora {

class AccessModel;
class CommunityChatController;
class CommunityChatMessageLists;
class CommunityChatSending;
class CommunityChatStateModel;
class PlumoraDiagnosticsStore;
class RandomSource;

// Watching the community chat while the user is signed in: the first fetch (the shared profile
// written first), the live stream with a growing wait between failed tries, and a resync every
// 12 to 68 s; every list goes through the message lists. A stop drops the tasks and the stream
// and stops the service's live updates after any stop still running. Main thread.
class CommunityChatMonitor : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        CommunityChatStateModel& state;
        const AccessModel& access;
        CommunityChatMessageLists& lists;
        // The shared profile written before the first fetch.
        CommunityChatSending& sending;
        // Whether the page is open, and its status line.
        const CommunityChatController& chat;
        // None: monitoring never starts.
        PlumoraCommunityChatServicing* service = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit CommunityChatMonitor(Parts parts, QObject* parent = nullptr);
    ~CommunityChatMonitor() override;

    // Starts monitoring unless it runs (with `forceRestart`, starts it again).
    void start(bool forceRestart);
    // Ends monitoring for good: the running tasks go, and the service stops its live updates.
    void stop();
    // Monitoring runs: the events task (or its live stream) and the resync task exist.
    bool eventsTaskExists() const;
    bool resyncTaskExists() const { return m_resyncTask.isRunning(); }

private:
    bool isStillValid(std::uint64_t generation) const;
    void report(PlumoraDiagnosticsLogLevel level, const QString& message);
    void setStatusLine(const std::optional<QString>& line);
    QCoro::Task<> runEventsTask(TaskContext context, std::uint64_t generation);
    QCoro::Task<> runResyncTask(TaskContext context, std::uint64_t generation);
    void readLiveFeed(std::shared_ptr<CommunityChatEventFeed> feed, std::uint64_t generation);
    void applyLiveEvent(const CommunityChatServiceEvent& event);
    void stopMonitoringTasks();
    void scheduleServiceStop();
    QCoro::Task<> awaitPendingServiceStop(TaskContext context);

    Parts m_parts;
    GenerationCounter m_generation;
    std::shared_ptr<CommunityChatEventFeed> m_liveFeed;

    // Declared last: their routines use the state above, so they are cancelled first.
    TaskHandle m_eventsTask;
    TaskHandle m_resyncTask;
    TaskHandle m_serviceStopTask;
};

} // namespace plumora
