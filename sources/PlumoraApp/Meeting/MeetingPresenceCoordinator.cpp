#include "PlumoraApp/Meeting/MeetingPresenceCoordinator.h"

#include "PlumoraApp/Meeting/AudioProcessActivityMonitor.h"
#include "PlumoraApp/Meeting/AudioProcessProbe.h"
#include "PlumoraApp/Meeting/MeetingApplications.h"
#include "PlumoraApp/Meeting/MeetingEvidence.h"
#include "PlumoraApp/Meeting/MeetingLogging.h"
#include "PlumoraApp/Meeting/MeetingPresenceOwner.h"
#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraPlatformKit/Applications/ApplicationMonitor.h"
#include "PlumoraPlatformKit/Applications/ProcessTerminationWatcher.h"
#include "PlumoraPlatformKit/Browser/SupportedBrowsers.h"
#include "PlumoraPlatformKit/Power/SleepMonitor.h"

namespace plumora {

namespace {

void log(const QString& line)
{
    qCInfo(lcMeeting, "%s", qUtf8Printable(line));
}

QString name(MeetingPlatform platform)
{
    return rawValue(platform);
}

} // namespace

MeetingPresenceCoordinator::MeetingPresenceCoordinator(const Inputs& inputs, QObject* parent)
    : QObject(parent), m_inputs(inputs)
{
}

MeetingPresenceCoordinator::~MeetingPresenceCoordinator()
{
    // Released without a stop, nothing calls the owner; the timers and tasks just end.
    m_inputs.clock.cancel(m_heartbeat);
    m_inputs.clock.cancel(m_wakeGrace);
    m_audioEventTask.cancel();
    for (const QMetaObject::Connection& subscription : m_subscriptions)
        disconnect(subscription);
}

void MeetingPresenceCoordinator::start()
{
    if (m_started)
        return;
    m_started = true;
    ++m_generation;
    m_audioEvents = m_inputs.audioMonitor.start();
    m_subscriptions.push_back(connect(m_audioEvents.get(), &AudioProcessEventStream::changed, this,
                                      [this] { drainAudioEvents(); }));
    m_activeAudioBundles = m_inputs.audioMonitor.activeBundles();
    for (const RunningApplication& application : m_inputs.applications.runningApplications())
        m_runningApplications.insert(MeetingEvidence::identityOf(application));
    m_subscriptions.push_back(connect(&m_inputs.applications,
                                      &ApplicationMonitor::frontmostApplicationChanged, this,
                                      [this] { startEvaluation(); }));
    m_subscriptions.push_back(connect(&m_inputs.applications, &ApplicationMonitor::runningApplicationsChanged,
                                      this, [this] { handleApplicationsChanged(); }));
    m_subscriptions.push_back(
        connect(&m_inputs.processTermination, &ProcessTerminationWatcher::processTerminated, this,
                [this](std::int64_t processID) { handleProcessTerminated(processID); }));
    m_subscriptions.push_back(connect(&m_inputs.sleep, &SleepMonitor::preparingForSleepChanged, this,
                                      [this](bool preparing) { handleSleepChanged(preparing); }));
    scheduleHeartbeat();
    drainAudioEvents();
    startEvaluation();
}

void MeetingPresenceCoordinator::stop()
{
    if (m_state.isActive()) {
        log(QStringLiteral("stopped — leaving the meeting"));
        completeLeave();
    }
    m_audioEventTask.cancel();
    m_audioEventTask = {};
    m_inputs.clock.cancel(m_heartbeat);
    m_inputs.clock.cancel(m_wakeGrace);
    m_heartbeat = 0;
    m_wakeGrace = 0;
    for (const QMetaObject::Connection& subscription : m_subscriptions)
        disconnect(subscription);
    m_subscriptions.clear();
    m_inputs.audioMonitor.stop();
    m_audioEvents.reset();
    m_inputs.processTermination.forgetAll();
    m_followedProcesses.clear();
    m_runningApplications.clear();
    m_started = false;
    m_state = MeetingPresenceState::idle();
    m_lastSignal.reset();
    m_signalSince.reset();
    m_leavingSince.reset();
    m_prePlacement.reset();
    m_browserAnchor.reset();
    m_sleepingSince.reset();
    m_activeAudioBundles.clear();
}

bool MeetingPresenceCoordinator::stillCurrent(const TaskContext& context, std::uint64_t generation) const
{
    // Checked before anything of the coordinator is read: a cancelled task's coordinator may
    // be gone.
    return !context.isCancelled() && m_started && m_generation == generation;
}

void MeetingPresenceCoordinator::startEvaluation()
{
    startTask(m_inputs.clock, &m_tasks, QStringLiteral("meeting presence evaluation"),
              [this](TaskContext context) { return evaluate(context); });
}

QCoro::Task<> MeetingPresenceCoordinator::evaluate(TaskContext context)
{
    if (m_sleepingSince || !m_started)
        co_return;
    const std::uint64_t generation = m_generation;
    const std::optional<MeetingPlatform> detected = co_await currentDetection(context);
    if (!stillCurrent(context, generation))
        co_return;
    updateSignal(detected);
    advanceState();
}

void MeetingPresenceCoordinator::scheduleHeartbeat()
{
    const double interval = m_activeAudioBundles.isEmpty() ? quietHeartbeatSeconds : audioHeartbeatSeconds;
    m_heartbeat = m_inputs.clock.schedule(seconds(interval), [this] {
        m_heartbeat = 0;
        startEvaluation();
        if (m_started)
            scheduleHeartbeat();
    });
}

void MeetingPresenceCoordinator::drainAudioEvents()
{
    if (!m_audioEvents || !m_audioEvents->hasPending() || m_audioEventTask.isRunning())
        return;
    m_audioEventTask = startTask(m_inputs.clock, &m_tasks, QStringLiteral("meeting presence audio events"),
                                 [this](TaskContext context) { return runAudioEvents(context); });
}

// One event at a time, each with its evaluation, in the order the monitor sent them.
QCoro::Task<> MeetingPresenceCoordinator::runAudioEvents(TaskContext context)
{
    const std::uint64_t generation = m_generation;
    while (stillCurrent(context, generation) && m_audioEvents) {
        std::optional<AudioProcessEvent> event = m_audioEvents->takeNext();
        if (!event)
            break;
        co_await handleAudioEvent(std::move(*event), context);
    }
}

QCoro::Task<> MeetingPresenceCoordinator::handleAudioEvent(AudioProcessEvent event, TaskContext context)
{
    if (event.isRunning) {
        m_activeAudioBundles.insert(event.bundleID);
        followProcessesOf(event.bundleID);
    } else {
        m_activeAudioBundles.remove(event.bundleID);
        if (m_browserAnchor && event.bundleID.startsWith(m_browserAnchor->bundle) &&
            !anyAudioStartsWith(m_browserAnchor->bundle)) {
            log(QStringLiteral("browser anchor cleared (no remaining audio from %1)")
                    .arg(m_browserAnchor->bundle));
            m_browserAnchor.reset();
        }
    }
    log(QStringLiteral("audio event bundle=%1 running=%2 activeBundles=%3")
            .arg(event.bundleID)
            .arg(event.isRunning ? 1 : 0)
            .arg(m_activeAudioBundles.size()));
    co_await evaluate(context);
}

void MeetingPresenceCoordinator::followProcessesOf(const QString& bundleID)
{
    for (const std::int64_t processID : m_inputs.audioMonitor.processIDs(bundleID)) {
        if (m_followedProcesses.emplace(processID, bundleID).second)
            m_inputs.processTermination.watch(processID);
    }
}

void MeetingPresenceCoordinator::handleApplicationsChanged()
{
    QSet<QString> running;
    for (const RunningApplication& application : m_inputs.applications.runningApplications())
        running.insert(MeetingEvidence::identityOf(application));
    const QSet<QString> quit = m_runningApplications - running;
    m_runningApplications = running;
    for (const QString& bundleID : quit) {
        if (!m_started)
            return;
        handleAppTerminated(bundleID, QStringLiteral("its last window closed"));
    }
}

// A process that carried a bundle's audio ended; the bundle counts as quit once none of its
// followed processes is left.
void MeetingPresenceCoordinator::handleProcessTerminated(std::int64_t processID)
{
    const auto found = m_followedProcesses.find(processID);
    if (found == m_followedProcesses.end())
        return;
    const QString bundleID = found->second;
    m_followedProcesses.erase(found);
    for (const auto& [other, bundle] : m_followedProcesses)
        if (bundle == bundleID)
            return;
    handleAppTerminated(bundleID, QStringLiteral("its last audio process ended"));
}

void MeetingPresenceCoordinator::handleAppTerminated(const QString& bundleID, const QString& how)
{
    if (bundleID.isEmpty())
        return;
    const bool carriedMeeting = terminatedBundleMatchesActiveMeeting(bundleID);
    m_activeAudioBundles.remove(bundleID);
    if (m_browserAnchor && m_browserAnchor->bundle == bundleID)
        m_browserAnchor.reset();
    if ((m_state.isCandidate() || m_state.isActive()) && carriedMeeting) {
        log(QStringLiteral("%1 quit (%2) — leaving without debounce").arg(bundleID, how));
        completeLeave();
        return;
    }
    startEvaluation();
}

bool MeetingPresenceCoordinator::terminatedBundleMatchesActiveMeeting(const QString& bundleID) const
{
    if (!m_lastSignal)
        return false;
    switch (*m_lastSignal) {
    case MeetingPlatform::zoomNative:
        return bundleID.startsWith(QLatin1String("us.zoom"));
    case MeetingPlatform::teamsNative:
        return bundleID.startsWith(QLatin1String("com.microsoft.teams"));
    case MeetingPlatform::facetimeNative:
        return bundleID.startsWith(QLatin1String("com.apple.FaceTime"));
    case MeetingPlatform::googleMeet:
    case MeetingPlatform::zoomWeb:
    case MeetingPlatform::teamsWeb:
        return m_browserAnchor && m_browserAnchor->bundle == bundleID;
    }
    return false;
}

void MeetingPresenceCoordinator::handleSleepChanged(bool preparingForSleep)
{
    if (preparingForSleep)
        handleWillSleep();
    else
        handleDidWake();
}

void MeetingPresenceCoordinator::handleWillSleep()
{
    m_sleepingSince = m_inputs.clock.now();
    m_inputs.clock.cancel(m_wakeGrace);
    m_wakeGrace = 0;
}

void MeetingPresenceCoordinator::handleDidWake()
{
    m_sleepingSince.reset();
    m_inputs.clock.cancel(m_wakeGrace);
    m_wakeGrace = m_inputs.clock.schedule(seconds(wakeGraceSeconds), [this] {
        m_wakeGrace = 0;
        startEvaluation();
    });
}

bool MeetingPresenceCoordinator::anyAudioStartsWith(const QString& prefix) const
{
    for (const QString& bundle : m_activeAudioBundles)
        if (bundle.startsWith(prefix))
            return true;
    return false;
}

QCoro::Task<std::optional<MeetingPlatform>> MeetingPresenceCoordinator::currentDetection(TaskContext context)
{
    m_meetingWindowConfirmed = false;
    m_meetingWindowConfirmedGone = false;
    const std::uint64_t generation = m_generation;
    const std::optional<MeetingPlatform> application = co_await detectMeetingApplication(context);
    if (!stillCurrent(context, generation))
        co_return std::nullopt;
    if (application)
        co_return application;
    bool passedOn = true;
    const std::optional<MeetingPlatform> anchored = co_await detectAnchoredBrowser(context, passedOn);
    if (!stillCurrent(context, generation))
        co_return std::nullopt;
    if (!passedOn)
        co_return anchored;
    co_return co_await detectBrowserCold(context);
}

QCoro::Task<std::optional<MeetingPlatform>>
MeetingPresenceCoordinator::detectMeetingApplication(TaskContext context)
{
    const std::uint64_t generation = m_generation;
    const QSet<QString> bundles = m_activeAudioBundles;
    for (const QString& bundle : bundles) {
        if (bundle.startsWith(QLatin1String("us.zoom"))) {
            const TitleScan scan =
                co_await m_inputs.evidence.meetingTitleMatch(QStringLiteral("us.zoom"), true);
            if (!stillCurrent(context, generation))
                co_return std::nullopt;
            switch (scan.kind) {
            case TitleScan::Kind::matched:
                m_meetingWindowConfirmed = true;
                log(QStringLiteral("detected zoomNative via audio bundle %1 + meeting window").arg(bundle));
                co_return MeetingPlatform::zoomNative;
            case TitleScan::Kind::noMatch:
                m_meetingWindowConfirmedGone = true;
                continue;
            case TitleScan::Kind::unreadable:
                if (m_inputs.probe.anyInputDeviceRunning()) {
                    log(QStringLiteral(
                            "detected zoomNative via audio bundle %1 + mic in use (titles unreadable)")
                            .arg(bundle));
                    co_return MeetingPlatform::zoomNative;
                }
                continue;
            }
        } else if (bundle.startsWith(QLatin1String("com.microsoft.teams"))) {
            log(QStringLiteral("detected teamsNative via audio bundle %1").arg(bundle));
            co_return MeetingPlatform::teamsNative;
        } else if (bundle.startsWith(QLatin1String("com.apple.FaceTime"))) {
            log(QStringLiteral("detected facetimeNative via audio bundle %1").arg(bundle));
            co_return MeetingPlatform::facetimeNative;
        }
    }
    co_return std::nullopt;
}

// `passedOn` stays true when the anchor does not decide and cold detection must run.
QCoro::Task<std::optional<MeetingPlatform>>
MeetingPresenceCoordinator::detectAnchoredBrowser(TaskContext context, bool& passedOn)
{
    passedOn = true;
    if (!m_browserAnchor || !anyAudioStartsWith(m_browserAnchor->bundle))
        co_return std::nullopt;
    const BrowserAnchor anchor = *m_browserAnchor;
    const QDateTime now = m_inputs.clock.now();
    if (secondsBetween(anchor.lastVerifiedAt, now) < anchorTrustSeconds) {
        passedOn = false;
        co_return anchor.platform;
    }
    const std::uint64_t generation = m_generation;
    const ContextSnapshot snapshot = co_await m_inputs.contextProvider.captureSnapshot();
    if (!stillCurrent(context, generation)) {
        passedOn = false;
        co_return std::nullopt;
    }
    const bool frontmost =
        snapshot.frontmostBundleIdentifier &&
        MeetingApplications::canonicalIdentity(*snapshot.frontmostBundleIdentifier) == anchor.bundle;
    if (frontmost) {
        if (const auto platform = m_inputs.evidence.matchMeeting(snapshot, anchor.bundle)) {
            m_meetingWindowConfirmed = true;
            m_browserAnchor = BrowserAnchor{anchor.bundle, *platform, m_inputs.clock.now()};
            log(QStringLiteral("browser anchor re-verified bundle=%1 platform=%2")
                    .arg(anchor.bundle, name(*platform)));
            passedOn = false;
            co_return platform;
        }
        log(QStringLiteral("browser anchor cleared (browser frontmost, no meeting tab)"));
        m_browserAnchor.reset();
        co_return std::nullopt;
    }
    const TitleScan scan = co_await m_inputs.evidence.meetingTitleMatch(anchor.bundle, false);
    passedOn = false;
    if (!stillCurrent(context, generation))
        co_return std::nullopt;
    if (scan.kind == TitleScan::Kind::matched && scan.platform) {
        m_meetingWindowConfirmed = true;
        m_browserAnchor = BrowserAnchor{anchor.bundle, *scan.platform, m_inputs.clock.now()};
        co_return scan.platform;
    }
    co_return anchor.platform;
}

QCoro::Task<std::optional<MeetingPlatform>> MeetingPresenceCoordinator::detectBrowserCold(TaskContext context)
{
    if (m_inputs.evidence.audioActiveSupportedBrowsers(m_activeAudioBundles).isEmpty())
        co_return std::nullopt;
    const std::uint64_t generation = m_generation;
    const ContextSnapshot snapshot = co_await m_inputs.contextProvider.captureSnapshot();
    if (!stillCurrent(context, generation))
        co_return std::nullopt;
    if (snapshot.frontmostBundleIdentifier) {
        const QString frontmost = MeetingApplications::canonicalIdentity(*snapshot.frontmostBundleIdentifier);
        if (SupportedBrowsers::isSupportedBrowser(frontmost) && anyAudioStartsWith(frontmost)) {
            if (const auto platform = m_inputs.evidence.matchMeeting(snapshot, frontmost)) {
                m_meetingWindowConfirmed = true;
                m_browserAnchor = BrowserAnchor{frontmost, *platform, m_inputs.clock.now()};
                log(QStringLiteral("detected %1 via browser cold-detection bundle=%2")
                        .arg(name(*platform), frontmost));
                co_return platform;
            }
        }
    }
    for (const QString& browser : m_inputs.evidence.audioActiveSupportedBrowsers(m_activeAudioBundles)) {
        const TitleScan scan = co_await m_inputs.evidence.meetingTitleMatch(browser, false);
        if (!stillCurrent(context, generation))
            co_return std::nullopt;
        if (scan.kind == TitleScan::Kind::matched && scan.platform) {
            m_meetingWindowConfirmed = true;
            m_browserAnchor = BrowserAnchor{browser, *scan.platform, m_inputs.clock.now()};
            log(QStringLiteral("detected %1 via window-title scan bundle=%2")
                    .arg(name(*scan.platform), browser));
            co_return scan.platform;
        }
    }
    co_return std::nullopt;
}

void MeetingPresenceCoordinator::updateSignal(const std::optional<MeetingPlatform>& detected)
{
    if (!detected) {
        m_lastSignal.reset();
        m_signalSince.reset();
        return;
    }
    if (detected == m_lastSignal)
        return;
    m_lastSignal = detected;
    m_signalSince = m_inputs.clock.now();
}

void MeetingPresenceCoordinator::advanceState()
{
    if (m_state.isActive() && !m_lastSignal && m_meetingWindowConfirmedGone) {
        log(QStringLiteral("meeting window gone — leaving without debounce"));
        completeLeave();
        return;
    }
    if (!m_state.isActive() && m_lastSignal && m_meetingWindowConfirmed) {
        const QDateTime now = m_inputs.clock.now();
        m_state = MeetingPresenceState::active(*m_lastSignal, now);
        m_leavingSince.reset();
        log(QStringLiteral("meeting window seen — entering without debounce"));
        commitEnter(*m_lastSignal, now);
        return;
    }

    const QDateTime now = m_inputs.clock.now();
    MeetingPresenceState next = m_state;
    std::optional<QDateTime> leavingSince = m_leavingSince;
    TransitionEffect effect = TransitionEffect::none;
    switch (m_state.phase) {
    case MeetingPresenceState::Phase::idle:
        if (m_lastSignal && m_signalSince)
            next = MeetingPresenceState::candidate(*m_lastSignal, *m_signalSince);
        break;
    case MeetingPresenceState::Phase::candidate:
        if (m_lastSignal == m_state.platform) {
            if (secondsBetween(m_state.at, now) >= candidateSeconds) {
                next = MeetingPresenceState::active(*m_lastSignal, now);
                effect = TransitionEffect::enter;
            }
        } else {
            next = MeetingPresenceState::idle();
        }
        break;
    case MeetingPresenceState::Phase::active:
        if (m_lastSignal) {
            leavingSince.reset();
        } else {
            const QDateTime leaving = m_leavingSince.value_or(now);
            if (secondsBetween(leaving, now) < leaveSeconds) {
                leavingSince = leaving;
            } else {
                next = MeetingPresenceState::idle();
                leavingSince.reset();
                effect = TransitionEffect::leave;
            }
        }
        break;
    }

    const bool wasLeaving = m_leavingSince.has_value();
    m_leavingSince = leavingSince;
    if (effect == TransitionEffect::leave) {
        log(QStringLiteral("no signal for %1 s — leaving").arg(leaveSeconds));
        completeLeave();
        return;
    }
    if (!wasLeaving && m_leavingSince)
        log(QStringLiteral("signal lost, starting leave debounce"));
    else if (wasLeaving && !m_leavingSince)
        log(QStringLiteral("signal returned, leave debounce cancelled"));
    if (next != m_state) {
        log(QStringLiteral("state %1 -> %2").arg(m_state.text(), next.text()));
        m_state = next;
    }
    if (effect == TransitionEffect::enter && m_state.platform)
        commitEnter(*m_state.platform, m_state.at);
}

void MeetingPresenceCoordinator::commitEnter(MeetingPlatform platform, const QDateTime& startedAt)
{
    const CompanionPlacement placement = m_inputs.owner.currentPlacement();
    const bool retreated = m_inputs.owner.enterMeeting(platform, startedAt);
    if (retreated)
        m_prePlacement = placement;
    log(QStringLiteral("meeting entered platform=%1 retreated=%2")
            .arg(name(platform))
            .arg(retreated ? 1 : 0));
}

void MeetingPresenceCoordinator::completeLeave()
{
    log(QStringLiteral("completeLeave state=%1").arg(m_state.text()));
    m_inputs.owner.leaveMeeting();
    if (m_prePlacement) {
        const CompanionPlacement placement = *m_prePlacement;
        m_prePlacement.reset();
        m_inputs.owner.restorePlacement(placement);
    }
    m_state = MeetingPresenceState::idle();
    m_leavingSince.reset();
    m_browserAnchor.reset();
}

} // namespace plumora
