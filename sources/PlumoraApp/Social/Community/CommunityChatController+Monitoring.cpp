#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatRules.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"

#include <algorithm>
#include <utility>

namespace plumora {

bool CommunityChatController::communityChatEventsTaskExists() const
{
    // After the subscription the events task lives on as the reader of the live feed.
    return m_eventsTask.isRunning() || m_liveFeed != nullptr;
}

void CommunityChatController::startCommunityChatMonitoring(bool forceRestart)
{
    if (!m_access.isAuthenticated() || !m_service)
        return;
    const bool anyEnabled = std::any_of(allCases<PlumoraCommunityChatChannel>.begin(),
                                        allCases<PlumoraCommunityChatChannel>.end(), [this](auto channel) {
                                            return m_state.isCommunityChatChannelVisible(channel) &&
                                                   m_state.isCommunityChatChannelEnabled(channel);
                                        });
    if (!anyEnabled)
        return;
    if (!forceRestart && communityChatEventsTaskExists() && communityChatResyncTaskExists()) {
        if (communityChatPresented())
            setStatusLine(resolvedCommunityChatStatusMessage(false));
        return;
    }
    const std::uint64_t generation = m_generation.advance();
    stopMonitoringTasks();
    m_state.setCommunityChatLiveConnected(false);
    const auto& lists = m_state.communityChatMessagesByChannel();
    m_state.setCommunityChatLoading(
        std::all_of(lists.begin(), lists.end(), [](const auto& entry) { return entry.second.isEmpty(); }));
    m_eventsTask =
        startTask(m_clock, this, QStringLiteral("community chat events"),
                  [this, generation](TaskContext context) { return runEventsTask(context, generation); });
    m_resyncTask =
        startTask(m_clock, this, QStringLiteral("community chat resync"),
                  [this, generation](TaskContext context) { return runResyncTask(context, generation); });
}

void CommunityChatController::stopMonitoringTasks()
{
    std::exchange(m_eventsTask, {}).cancel();
    std::exchange(m_resyncTask, {}).cancel();
    if (const std::shared_ptr<CommunityChatEventFeed> feed = std::exchange(m_liveFeed, nullptr))
        feed->stopReading();
}

QCoro::Task<> CommunityChatController::runEventsTask(TaskContext context, std::uint64_t generation)
{
    const auto valid = [&] { return !context.isCancelled() && isStillValid(generation); };
    co_await awaitPendingCommunityChatServiceStop(context);
    if (!valid())
        co_return;

    try {
        co_await syncCommunityChatProfileIfNeeded(m_access.userProfile());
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
            if (firstTry || !m_state.communityChatSending())
                setStatusLine(line);
        };
        if (!synced) {
            CommunityChatChannelMessages snapshot;
            try {
                snapshot = co_await m_service->fetchMessages(CommunityChatRules::fetchLimitPerChannel);
            } catch (const std::exception& error) {
                if (!valid())
                    co_return;
                m_state.setCommunityChatLoading(false);
                if (firstTry) {
                    report(PlumoraDiagnosticsLogLevel::error, QStringLiteral("community_chat_fetch_failed"));
                    setStatusLine(QString::fromUtf8(error.what()));
                }
                continue;
            }
            if (!valid())
                co_return;
            applyCommunityChatSnapshot(snapshot);
            refreshCurrentUserCommunityChatMessages();
            m_state.setCommunityChatLoading(false);
            m_state.setCommunityChatLastSyncedAt(m_clock.now());
            showStatus(resolvedCommunityChatStatusMessage(false));
            synced = true;
        }

        std::shared_ptr<CommunityChatEventFeed> feed;
        try {
            feed = co_await m_service->startLiveUpdates();
        } catch (const std::exception& error) {
            if (!valid())
                co_return;
            m_state.setCommunityChatLiveConnected(false);
            if (firstTry) {
                report(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("community_chat_stream_failed"));
                setStatusLine(QString::fromUtf8(error.what()));
            }
            continue;
        }
        // A stale task drops the feed here, which ends the subscription.
        if (!valid() || !feed)
            co_return;
        m_state.setCommunityChatLiveConnected(true);
        showStatus(resolvedCommunityChatStatusMessage(false));
        readLiveFeed(std::move(feed), generation);
        co_return;
    }
}

void CommunityChatController::readLiveFeed(std::shared_ptr<CommunityChatEventFeed> feed,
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
            m_state.setCommunityChatLastSyncedAt(m_clock.now());
        },
        [this, stillReading] {
            if (!stillReading())
                return;
            m_state.setCommunityChatLiveConnected(false);
            if (communityChatPresented())
                setStatusLine(QStringLiteral("History is still synced, but live updates paused."));
            m_liveFeed.reset();
        });
}

void CommunityChatController::applyLiveEvent(const CommunityChatServiceEvent& event)
{
    switch (event.kind) {
    case CommunityChatServiceEvent::Kind::upsert:
        if (event.message)
            upsertCommunityChatMessage(*event.message);
        break;
    case CommunityChatServiceEvent::Kind::remove:
        deleteCommunityChatMessage(event.messageID, event.channel);
        break;
    }
}

QCoro::Task<> CommunityChatController::runResyncTask(TaskContext context, std::uint64_t generation)
{
    const auto valid = [&] { return !context.isCancelled() && isStillValid(generation); };
    while (!context.isCancelled()) {
        const double delay =
            CommunityChatRules::resyncDelaySeconds(m_state.communityChatLiveConnected(), m_random);
        if (co_await context.sleepTolerant(CommunityChatRules::duration(delay)))
            co_return;
        if (!valid())
            co_return;
        try {
            const CommunityChatChannelMessages snapshot =
                co_await m_service->fetchMessages(CommunityChatRules::fetchLimitPerChannel);
            if (!valid())
                co_return;
            applyCommunityChatSnapshot(snapshot);
            refreshCurrentUserCommunityChatMessages();
            m_state.setCommunityChatLastSyncedAt(m_clock.now());
            if (!m_state.communityChatSending())
                setStatusLine(resolvedCommunityChatStatusMessage(false));
        } catch (const std::exception& error) {
            if (!valid())
                co_return;
            if (!m_state.communityChatSending())
                setStatusLine(QString::fromUtf8(error.what()));
        }
    }
}

void CommunityChatController::scheduleCommunityChatServiceStop()
{
    if (!m_service)
        return;
    const TaskHandle previous = m_serviceStopTask;
    PlumoraCommunityChatServicing* const service = m_service;
    m_serviceStopTask = startTask(m_clock, this, QStringLiteral("community chat stop"),
                                  [previous, service](TaskContext context) -> QCoro::Task<> {
                                      if (previous)
                                          co_await context.join(previous);
                                      co_await service->stopLiveUpdates();
                                  });
}

QCoro::Task<> CommunityChatController::awaitPendingCommunityChatServiceStop(TaskContext context)
{
    const TaskHandle pending = std::exchange(m_serviceStopTask, {});
    if (pending)
        co_await context.join(pending);
}

} // namespace plumora
