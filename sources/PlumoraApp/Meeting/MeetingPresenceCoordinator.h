#pragma once

#include "PlumoraApp/Meeting/MeetingPresenceState.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/CompanionPlacement.h"

#include <QObject>
#include <QSet>

#include <map>
#include <memory>
#include <vector>

namespace plumora {

class ApplicationMonitor;
class AudioProcessActivityMonitor;
class AudioProcessEventStream;
class AudioProcessProbe;
class ContextSnapshotProviding;
class MeetingEvidence;
class MeetingPresenceOwner;
class ProcessTerminationWatcher;
class SleepMonitor;
struct AudioProcessEvent;

// Decides whether the user is in a video meeting, and on which platform, from which
// applications run audio, their window titles and the browser's tabs; debounces that in the
// meeting state and tells its owner when a meeting begins and ends, keeping the companion's
// placement from before a retreat to hand back afterwards. Main thread.
class MeetingPresenceCoordinator final : public QObject
{
    Q_OBJECT

public:
    // The collaborators; all outlive the coordinator.
    struct Inputs
    {
        Clock& clock;
        ContextSnapshotProviding& contextProvider;
        AudioProcessActivityMonitor& audioMonitor;
        const MeetingEvidence& evidence;
        const AudioProcessProbe& probe;
        // Activations and quits of other applications.
        const ApplicationMonitor& applications;
        SleepMonitor& sleep;
        ProcessTerminationWatcher& processTermination;
        MeetingPresenceOwner& owner;
    };

    static constexpr double candidateSeconds = 2;
    static constexpr double leaveSeconds = 8;
    static constexpr double anchorTrustSeconds = 30;
    static constexpr double audioHeartbeatSeconds = 1;
    static constexpr double quietHeartbeatSeconds = 7;
    static constexpr double wakeGraceSeconds = 5;

    explicit MeetingPresenceCoordinator(const Inputs& inputs, QObject* parent = nullptr);
    ~MeetingPresenceCoordinator() override;

    // Begins observing; does nothing while started.
    void start();
    // Ends a meeting in progress (a candidate is dropped), stops observing and forgets
    // everything; it may be started again.
    void stop();
    bool isStarted() const { return m_started; }

    const MeetingPresenceState& state() const { return m_state; }
    const QSet<QString>& activeAudioBundles() const { return m_activeAudioBundles; }
    bool hasBrowserAnchor() const { return m_browserAnchor.has_value(); }

private:
    enum class TransitionEffect { none, enter, leave };
    struct BrowserAnchor
    {
        QString bundle;
        MeetingPlatform platform;
        QDateTime lastVerifiedAt;
    };

    void startEvaluation();
    QCoro::Task<> evaluate(TaskContext context);
    void drainAudioEvents();
    QCoro::Task<> runAudioEvents(TaskContext context);
    QCoro::Task<> handleAudioEvent(AudioProcessEvent event, TaskContext context);
    void handleApplicationsChanged();
    void handleProcessTerminated(std::int64_t processID);
    // `how` says how the quit was seen, for the log line of a meeting it ends.
    void handleAppTerminated(const QString& bundleID, const QString& how);
    void handleSleepChanged(bool preparingForSleep);
    void handleWillSleep();
    void handleDidWake();
    void scheduleHeartbeat();

    QCoro::Task<std::optional<MeetingPlatform>> currentDetection(TaskContext context);
    QCoro::Task<std::optional<MeetingPlatform>> detectMeetingApplication(TaskContext context);
    QCoro::Task<std::optional<MeetingPlatform>> detectAnchoredBrowser(TaskContext context, bool& passedOn);
    QCoro::Task<std::optional<MeetingPlatform>> detectBrowserCold(TaskContext context);
    void updateSignal(const std::optional<MeetingPlatform>& detected);
    void advanceState();
    void commitEnter(MeetingPlatform platform, const QDateTime& startedAt);
    void completeLeave();
    bool terminatedBundleMatchesActiveMeeting(const QString& bundleID) const;
    bool anyAudioStartsWith(const QString& prefix) const;
    void followProcessesOf(const QString& bundleID);
    bool stillCurrent(const TaskContext& context, std::uint64_t generation) const;

    Inputs m_inputs;
    MeetingPresenceState m_state;
    QSet<QString> m_activeAudioBundles;
    std::optional<BrowserAnchor> m_browserAnchor;
    std::optional<QDateTime> m_sleepingSince;
    std::optional<CompanionPlacement> m_prePlacement;
    std::optional<MeetingPlatform> m_lastSignal;
    std::optional<QDateTime> m_signalSince;
    std::optional<QDateTime> m_leavingSince;
    bool m_meetingWindowConfirmed = false;
    bool m_meetingWindowConfirmedGone = false;

    bool m_started = false;
    // Counts starts: a detection begun before a stop answers nothing afterwards.
    std::uint64_t m_generation = 0;
    std::shared_ptr<AudioProcessEventStream> m_audioEvents;
    TaskHandle m_audioEventTask;
    Clock::TimerId m_heartbeat = 0;
    Clock::TimerId m_wakeGrace = 0;
    std::vector<QMetaObject::Connection> m_subscriptions;
    // The applications last seen running, to tell which quit.
    QSet<QString> m_runningApplications;
    // Followed processes of bundles that ran audio, for their ends.
    std::map<std::int64_t, QString> m_followedProcesses;
    // Evaluation tasks end with the coordinator.
    QObject m_tasks;
};

} // namespace plumora
