#include "PlumoraApp/Social/Community/CommunityChatMonitor.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatMessageLists.h"
#include "PlumoraApp/Social/Community/CommunityChatRules.h"
#include "PlumoraApp/Social/Community/CommunityChatSending.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <algorithm>
#include <utility>

namespace plumora {

CommunityChatMonitor::CommunityChatMonitor(Parts parts, QObject* parent) : QObject(parent), m_parts(parts) {}

CommunityChatMonitor::~CommunityChatMonitor()
{
    // Dropping the live feed tells the service that nobody reads any more.
    if (m_liveFeed)
        m_liveFeed->stopReading();
    m_liveFeed.reset();
}

bool CommunityChatMonitor::isStillValid(std::uint64_t generation) const
{
    return m_generation.isCurrent(generation) && m_parts.access.isAuthenticated();
}

void CommunityChatMonitor::report(PlumoraDiagnosticsLogLevel level, const QString& message)
{
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(level, QStringLiteral("community"), message, std::nullopt);
}

void CommunityChatMonitor::setStatusLine(const std::optional<QString>& line)
{
    m_parts.state.setCommunityChatStatusMessage(line);
}

void CommunityChatMonitor::stop()
{
    m_generation.advance();
    stopMonitoringTasks();
    scheduleServiceStop();
}

bool CommunityChatMonitor::eventsTaskExists() const
{
    // After the subscription the events task lives on as the reader of the live feed.
    return m_eventsTask.isRunning() || m_liveFeed != nullptr;
}

void CommunityChatMonitor::start(bool forceRestart)
{
    if (!m_parts.access.isAuthenticated() || !m_parts.service)
        return;
    const bool anyEnabled = std::any_of(allCases<PlumoraCommunityChatChannel>.begin(),
                                        allCases<PlumoraCommunityChatChannel>.end(), [this](auto channel) {
                                            return m_parts.state.isCommunityChatChannelVisible(channel) &&
                                                   m_parts.state.isCommunityChatChannelEnabled(channel);
                                        });
    if (!anyEnabled)
        return;
    if (!forceRestart && eventsTaskExists() && resyncTaskExists()) {
        if (m_parts.chat.communityChatPresented())
            setStatusLine(m_parts.chat.resolvedCommunityChatStatusMessage(false));
        return;
    }
    const std::uint64_t generation = m_generation.advance();
    stopMonitoringTasks();
    m_parts.state.setCommunityChatLiveConnected(false);
    const auto& lists = m_parts.state.communityChatMessagesByChannel();
    m_parts.state.setCommunityChatLoading(
        std::all_of(lists.begin(), lists.end(), [](const auto& entry) { return entry.second.isEmpty(); }));
    m_eventsTask =
        startTask(m_parts.clock, this, QStringLiteral("community chat events"),
                  [this, generation](TaskContext context) { return runEventsTask(context, generation); });
    m_resyncTask =
        startTask(m_parts.clock, this, QStringLiteral("community chat resync"),
                  [this, generation](TaskContext context) { return runResyncTask(context, generation); });
}

void CommunityChatMonitor::stopMonitoringTasks()
{
    std::exchange(m_eventsTask, {}).cancel();
    std::exchange(m_resyncTask, {}).cancel();
    if (const std::shared_ptr<CommunityChatEventFeed> feed = std::exchange(m_liveFeed, nullptr))
        feed->stopReading();
}

QCoro::Task<> CommunityChatMonitor::runEventsTask(TaskContext context, std::uint64_t generation)
{
    const auto valid = [&] { return !context.isCancelled() && isStillValid(generation); };
    co_await awaitPendingServiceStop(context);
    if (!valid())
        co_return;

    try {
        co_await m_parts.sending.syncProfileIfNeeded(m_parts.access.userProfile());
    } catch (const std::exception& error) {
        if (!valid())
            co_return;
        report(PlumoraDiagnosticsLogLevel::error, QStringLiteral("community_chat_profile_sync_failed"));
        setStatusLine(QString::fromUtf8(error.what()));
    }
    if (!valid())
        co_return;

    // Offline at the start, or the backend gone for a while: try again with a growing wait, so
    // the page goes live once the backend is back. Only the first failure of a run is reported
    // and shown; a retry's success leaves a send's own status line alone, as the resync does.
    bool synced = false;
    for (int failures = 0;; ++failures) {
        if (failures > 0) {
            co_await context.sleep(CommunityChatRules::liveRetryDelay(failures));
            if (!valid())
                co_return;
        }
        const bool firstTry = failures == 0;
        const auto showStatus = [&](const QString& line) {
            if (firstTry || !m_parts.state.communityChatSending())
                setStatusLine(line);
        };
        if (!synced) {
            CommunityChatChannelMessages snapshot;
            try {
                snapshot = co_await m_parts.service->fetchMessages(CommunityChatRules::fetchLimitPerChannel);
            } catch (const std::exception& error) {
                if (!valid())
                    co_return;
                m_parts.state.setCommunityChatLoading(false);
                if (firstTry) {
                    report(PlumoraDiagnosticsLogLevel::error, QStringLiteral("community_chat_fetch_failed"));
                    setStatusLine(QString::fromUtf8(error.what()));
                }
                continue;
            }
            if (!valid())
                co_return;
            m_parts.lists.applySnapshot(snapshot);
            m_parts.lists.refreshCurrentUserMessages();
            m_parts.state.setCommunityChatLoading(false);
            m_parts.state.setCommunityChatLastSyncedAt(m_parts.clock.now());
            showStatus(m_parts.chat.resolvedCommunityChatStatusMessage(false));
            synced = true;
        }

        std::shared_ptr<CommunityChatEventFeed> feed;
        try {
            feed = co_await m_parts.service->startLiveUpdates();
        } catch (const std::exception& error) {
            if (!valid())
                co_return;
            m_parts.state.setCommunityChatLiveConnected(false);
            if (firstTry) {
                report(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("community_chat_stream_failed"));
                setStatusLine(QString::fromUtf8(error.what()));
            }
            continue;
        }
        // A stale task drops the feed here, which ends the subscription.
        if (!valid() || !feed)
            co_return;
        m_parts.state.setCommunityChatLiveConnected(true);
        showStatus(m_parts.chat.resolvedCommunityChatStatusMessage(false));
        readLiveFeed(std::move(feed), generation);
        co_return;
    }
}

void CommunityChatMonitor::readLiveFeed(std::shared_ptr<CommunityChatEventFeed> feed,
                                        std::uint64_t generation)
{
    m_liveFeed = feed;
    CommunityChatEventFeed* const reading = feed.get();
    const auto stillReading = [this, reading, generation] {
        return m_liveFeed.get() == reading && isStillValid(generation);
    };
    reading->read(
        [this, stillReading](const CommunityChatServiceEvent& event) {
            if (!stillReading()) {
                if (m_liveFeed) // stale: stop reading and drop the stream
                    std::exchange(m_liveFeed, nullptr)->stopReading();
                return;
            }
            applyLiveEvent(event);
            m_parts.state.setCommunityChatLastSyncedAt(m_parts.clock.now());
        },
        [this, stillReading] {
            if (!stillReading())
                return;
            m_parts.state.setCommunityChatLiveConnected(false);
            if (m_parts.chat.communityChatPresented())
                setStatusLine(QStringLiteral("History is still synced, but live updates paused."));
            m_liveFeed.reset();
        });
}

void CommunityChatMonitor::applyLiveEvent(const CommunityChatServiceEvent& event)
{
    switch (event.kind) {
    case CommunityChatServiceEvent::Kind::upsert:
        if (event.message)
            m_parts.lists.upsert(*event.message);
        break;
    case CommunityChatServiceEvent::Kind::remove:
        m_parts.lists.remove(event.messageID, event.channel);
        break;
    }
}

QCoro::Task<> CommunityChatMonitor::runResyncTask(TaskContext context, std::uint64_t generation)
{
    const auto valid = [&] { return !context.isCancelled() && isStillValid(generation); };
    while (!context.isCancelled()) {
        const double delay = CommunityChatRules::resyncDelaySeconds(
            m_parts.state.communityChatLiveConnected(), m_parts.random);
        if (co_await context.sleepTolerant(CommunityChatRules::duration(delay)))
            co_return;
        if (!valid())
            co_return;
        try {
            const CommunityChatChannelMessages snapshot =
                co_await m_parts.service->fetchMessages(CommunityChatRules::fetchLimitPerChannel);
            if (!valid())
                co_return;
            m_parts.lists.applySnapshot(snapshot);
            m_parts.lists.refreshCurrentUserMessages();
            m_parts.state.setCommunityChatLastSyncedAt(m_parts.clock.now());
            if (!m_parts.state.communityChatSending())
                setStatusLine(m_parts.chat.resolvedCommunityChatStatusMessage(false));
        } catch (const std::exception& error) {
            if (!valid())
                co_return;
            if (!m_parts.state.communityChatSending())
                setStatusLine(QString::fromUtf8(error.what()));
        }
    }
}

void CommunityChatMonitor::scheduleServiceStop()
{
    if (!m_parts.service)
        return;
    const TaskHandle previous = m_serviceStopTask;
    PlumoraCommunityChatServicing* const service = m_parts.service;
    m_serviceStopTask = startTask(m_parts.clock, this, QStringLiteral("community chat stop"),
                                  [previous, service](TaskContext context) -> QCoro::Task<> {
                                      if (previous)
                                          co_await context.join(previous);
                                      co_await service->stopLiveUpdates();
                                  });
}

QCoro::Task<> CommunityChatMonitor::awaitPendingServiceStop(TaskContext context)
{
    const TaskHandle pending = std::exchange(m_serviceStopTask, {});
    if (pending)
        co_await context.join(pending);
}

} // namespace plumora
